/*
 * Splits a command string in one pass over its characters, tracking the open quote and whether a
 * word has begun. An error discards the words found so far, so a failed result carries no
 * arguments.
 */
#include "platform/host/CommandLineSplit.h"

namespace mirel {

SplitCommand SplitCommandLine(std::string_view text) {
  SplitCommand out;
  std::string word;
  // Tracked apart from word so that an empty pair of quotes still counts: a "" b gives three
  // arguments.
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word += c;
      continue;
    }
    // Tested before the double-quote branch, so \" inside double quotes does not close them.
    if (c == '\\') {
      if (i + 1 >= text.size()) {
        out.error = "the command ends with a lone backslash";
        out.argv.clear();
        return out;
      }
      word += text[++i];
      inWord = true;
      continue;
    }
    if (quote == '"') {
      if (c == '"') quote = 0;
      else word += c;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) out.argv.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote) {
    out.error = std::string("the command has an unclosed ") + (quote == '"' ? "double" : "single") + " quote";
    out.argv.clear();
    return out;
  }
  if (inWord) out.argv.push_back(std::move(word));
  if (out.argv.empty()) out.error = "the command is empty";
  return out;
}

}  // namespace mirel
