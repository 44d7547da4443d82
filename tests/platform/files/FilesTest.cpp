/*
 * Exercises file access against a real temporary folder: whole-file reads and replacements,
 * listing, removal and folder creation. Most tests write through WriteFileAtomic and then look at
 * the result through another call, so a folder listing reveals leftover temporary files and stat
 * reveals the permissions. Failures are expected as returned values, not exceptions. One test
 * forks a process and kills it in the middle of repeated replacements, to show that a reader finds
 * one complete content or the other.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/TempFolder.h"

namespace mirel {
namespace fs = std::filesystem;

// Gives only the permission bits of a path. The struct starts zeroed, so a path that stat cannot
// read gives 0 and fails a comparison with 0700 or 0600.
mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(Files, WriteThenReadGivesBackEveryByte) {
  TempFolder dir;
  const fs::path file = dir.Path() / "blob.bin";
  // The explicit length carries the string past the NUL byte, where construction from the bare
  // literal would stop. The long tail brings the content to 200013 bytes.
  const std::string bytes = std::string("head\0\xff\r\n中文", 13) + std::string(200000, 'x');
  ASSERT_TRUE(Files::WriteFileAtomic(file, bytes).Ok());
  auto read = Files::ReadFile(file);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(read.Value(), bytes);
  EXPECT_TRUE(Files::Exists(file));
  EXPECT_TRUE(Files::IsFile(file));
  EXPECT_FALSE(Files::IsDirectory(file));
}

TEST(Files, ReplacingAFileLeavesNoTemporaryFileBehind) {
  TempFolder dir;
  const fs::path file = dir.Path() / "config.txt";
  ASSERT_TRUE(Files::WriteFileAtomic(file, "old").Ok());
  ASSERT_TRUE(Files::WriteFileAtomic(file, "").Ok());  // an empty content is a content too
  EXPECT_EQ(Files::ReadFile(file).Value(), "");
  auto entries = Files::ListDirectory(dir.Path());
  ASSERT_TRUE(entries.Ok());
  // A temporary file from either of the two writes would show up here as a second entry.
  ASSERT_EQ(entries.Value().size(), 1u);
  EXPECT_EQ(entries.Value()[0].name, "config.txt");
}

TEST(Files, PrivateFilesAndFoldersAreForTheUserOnly) {
  TempFolder dir;
  // The umask belongs to the whole process. It is put back before the first ASSERT, because a
  // failing ASSERT returns from the test and would leave a mask of 0 for the tests that follow.
  const mode_t old = umask(0);  // even a permissive umask must not widen them
  auto made = Files::CreateDirectories(dir.Path() / "a" / "b");
  auto written = Files::WriteFileAtomic(dir.Path() / "a" / "b" / "token", "secret");
  umask(old);
  ASSERT_TRUE(made.Ok()) << made.Error();
  ASSERT_TRUE(written.Ok()) << written.Error();
  EXPECT_EQ(ModeOf(dir.Path() / "a"), 0700u);
  EXPECT_EQ(ModeOf(dir.Path() / "a" / "b"), 0700u);
  EXPECT_EQ(ModeOf(dir.Path() / "a" / "b" / "token"), 0600u);
}

TEST(Files, ReadTextDropsAByteOrderMarkAndNothingElse) {
  TempFolder dir;
  ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "bom.txt", "\xEF\xBB\xBFLogState:1\r\n").Ok());
  EXPECT_EQ(Files::ReadText(dir.Path() / "bom.txt").Value(), "LogState:1\r\n");
  // The raw read still has the three mark bytes, so it is ReadText that drops them and not the
  // write. The line ending stays CR LF in both.
  EXPECT_EQ(Files::ReadFile(dir.Path() / "bom.txt").Value(), "\xEF\xBB\xBFLogState:1\r\n");
}

TEST(Files, FailuresAreValuesThatNameThePath) {
  TempFolder dir;
  const fs::path missing = dir.Path() / "missing.txt";
  auto read = Files::ReadFile(missing);
  ASSERT_FALSE(read.Ok());
  EXPECT_NE(read.Error().find("missing.txt"), std::string::npos) << read.Error();
  EXPECT_EQ(read.ValueOr("fallback"), "fallback");
  EXPECT_FALSE(Files::ReadText(dir.Path()).Ok());  // a folder is not a file
  EXPECT_FALSE(Files::WriteFileAtomic(dir.Path() / "no-such-folder" / "x", "y").Ok());
  EXPECT_FALSE(Files::ListDirectory(missing).Ok());
  EXPECT_FALSE(Files::Exists(missing));
}

TEST(Files, AFailedReplacementKeepsTheOldContent) {
  TempFolder dir;
  // The target is a non-empty folder, so the final rename must fail.
  const fs::path target = dir.Path() / "target";
  ASSERT_TRUE(Files::CreateDirectories(target).Ok());
  ASSERT_TRUE(Files::WriteFileAtomic(target / "inside", "kept").Ok());
  auto r = Files::WriteFileAtomic(target, "new");
  EXPECT_FALSE(r.Ok());
  // The folder in the way must survive with its content, and the listing below must hold just that
  // folder.
  EXPECT_EQ(Files::ReadFile(target / "inside").Value(), "kept");
  EXPECT_EQ(Files::ListDirectory(dir.Path()).Value().size(), 1u) << "temporary file left behind";
}

// The child replaces the file over and over while the parent waits on a pipe, kills it at an
// arbitrary moment and reads what is left. Both contents have the same length but no byte in
// common, so a truncated or mixed file equals neither.
TEST(Files, AProcessKilledWhileReplacingLeavesTheOldOrTheNewContentWhole) {
  TempFolder dir;
  const fs::path file = dir.Path() / "FilmHistory.json";
  const std::string a(256 * 1024, 'a');
  const std::string b(256 * 1024, 'b');
  ASSERT_TRUE(Files::WriteFileAtomic(file, a).Ok());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // The count is large so that the child is still replacing the file when the signal arrives.
    for (int i = 0; i < 100000; ++i) {
      Files::WriteFileAtomic(file, (i % 2) ? a : b);
      // The signal to the parent goes out after four replacements (i = 0 to 3), so the kill falls
      // in a running loop and not in process start. The negation with the void cast uses up the
      // result of write, which some compilers warn about when it is ignored.
      if (i == 3) (void)!write(ready[1], "r", 1);
    }
    // Leaves without running exit handlers or flushing stdio buffers copied by the fork. Returning
    // instead would carry on with the test a second time, in the child.
    _exit(0);
  }
  // With the parent's own write end closed, read returns 0 if the child dies early; left open, it
  // would block forever.
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so that nothing writes the file during the read below,
  // and reaps it.
  waitpid(child, &status, 0);
  close(ready[0]);
  auto content = Files::ReadFile(file);
  ASSERT_TRUE(content.Ok()) << content.Error();
  EXPECT_TRUE(content.Value() == a || content.Value() == b) << "torn content of size " << content.Value().size();
}

// The entries are created in the opposite order to the expected one, so creation order cannot pass
// for sorting.
TEST(Files, ListsEntriesSortedWithKindAndSize) {
  TempFolder dir;
  ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "b.txt", "12345").Ok());
  ASSERT_TRUE(Files::CreateDirectories(dir.Path() / "a-folder").Ok());
  auto list = Files::ListDirectory(dir.Path());
  ASSERT_TRUE(list.Ok());
  ASSERT_EQ(list.Value().size(), 2u);
  EXPECT_EQ(list.Value()[0].name, "a-folder");
  EXPECT_EQ(list.Value()[0].kind, EntryKind::Directory);
  EXPECT_EQ(list.Value()[1].name, "b.txt");
  EXPECT_EQ(list.Value()[1].kind, EntryKind::File);
  EXPECT_EQ(list.Value()[1].size, 5u);
}

TEST(Files, RemoveDeletesFilesAndEmptyFoldersAndToleratesAbsence) {
  TempFolder dir;
  ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "f", "x").Ok());
  ASSERT_TRUE(Files::CreateDirectories(dir.Path() / "d").Ok());
  EXPECT_TRUE(Files::Remove(dir.Path() / "f").Ok());
  EXPECT_TRUE(Files::Remove(dir.Path() / "d").Ok());
  // The second removal of the same file finds nothing and still counts as success.
  EXPECT_TRUE(Files::Remove(dir.Path() / "f").Ok());
  EXPECT_FALSE(Files::Exists(dir.Path() / "f"));
  ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "e", "x").Ok());
  ASSERT_TRUE(Files::CreateDirectories(dir.Path() / "full").Ok());
  ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "full" / "x", "x").Ok());
  EXPECT_FALSE(Files::Remove(dir.Path() / "full").Ok()) << "a folder with content is kept";
}

TEST(Files, CreatingAFolderWhereAFileIsFails) {
  TempFolder dir;
  ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "plain", "x").Ok());
  // The path runs through a regular file, so "sub" cannot be made, and the error has to name the
  // path concerned.
  auto r = Files::CreateDirectories(dir.Path() / "plain" / "sub");
  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.Error().find("plain"), std::string::npos);
  EXPECT_TRUE(Files::CreateDirectories(dir.Path()).Ok()) << "an existing folder is fine";
}

}  // namespace mirel
