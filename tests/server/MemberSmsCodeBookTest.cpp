/*
 * Exercises the SMS login code book with the clock passed in as a millisecond argument, so expiry
 * and hourly limits are reached without waiting. A test issues a code for a phone number, keeps
 * the code from the returned result and hands it to Check, whose verdict depends on what earlier
 * calls left in the same book. Order therefore matters within a test, while separate tests share
 * no book.
 */
#include <gtest/gtest.h>

#include "server/SmsCodeBook.h"

namespace mirel {
namespace {

constexpr int64_t kT0 = 1'700'000'000'000;
constexpr int64_t kMinute = 60'000;
const std::string kPhone = "13800138000";

TEST(MemberSmsCodeBookTest, AnIssuedCodeOpensOneLoginOnly) {
  SmsCodeBook book;
  auto issued = book.Issue(kPhone, kT0);
  ASSERT_EQ(issued.status, SmsIssue::Issued);
  EXPECT_EQ(issued.code.size(), 6u);
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0 + kMinute), SmsCheck::Accepted);
  // Same code, same instant: only the earlier success can explain NoCode, so acceptance uses the
  // code up.
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0 + kMinute), SmsCheck::NoCode);
}

TEST(MemberSmsCodeBookTest, CodesBelongToTheirPhoneNumber) {
  SmsCodeBook book;
  auto issued = book.Issue(kPhone, kT0);
  // A try under another number must leave kPhone's code usable, which the next line confirms.
  EXPECT_EQ(book.Check("13900139000", issued.code, kT0), SmsCheck::NoCode);
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0), SmsCheck::Accepted);
}

TEST(MemberSmsCodeBookTest, ACodeExpiresAfterFiveMinutes) {
  SmsCodeBook book;
  auto early = book.Issue(kPhone, kT0);
  // The lifetime is exclusive at its end: 299,999 ms after issue still passes, 300,000 ms is
  // Expired.
  EXPECT_EQ(book.Check(kPhone, early.code, kT0 + 5 * kMinute - 1), SmsCheck::Accepted);
  auto late = book.Issue(kPhone, kT0);
  EXPECT_EQ(book.Check(kPhone, late.code, kT0 + 5 * kMinute), SmsCheck::Expired);
  // Reporting Expired also drops the code, so repeating the call finds none.
  EXPECT_EQ(book.Check(kPhone, late.code, kT0 + 5 * kMinute), SmsCheck::NoCode);
}

TEST(MemberSmsCodeBookTest, FiveWrongTriesVoidTheCodeEvenForTheRightOneAfterwards) {
  SmsCodeBook book;
  auto issued = book.Issue(kPhone, kT0);
  // The guess must differ from the issued code, or the loop below would log in.
  const std::string wrong = issued.code == "000000" ? "111111" : "000000";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(book.Check(kPhone, wrong, kT0), SmsCheck::Wrong) << i;
  // The fifth wrong guess itself gets TooManyTries, after four answers of Wrong.
  EXPECT_EQ(book.Check(kPhone, wrong, kT0), SmsCheck::TooManyTries);
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0), SmsCheck::TooManyTries);
  // A new code starts afresh.
  auto fresh = book.Issue(kPhone, kT0 + kMinute);
  EXPECT_EQ(book.Check(kPhone, fresh.code, kT0 + kMinute), SmsCheck::Accepted);
}

TEST(MemberSmsCodeBookTest, ANewCodeReplacesTheOldOne) {
  SmsCodeBook book;
  auto first = book.Issue(kPhone, kT0);
  auto second = book.Issue(kPhone, kT0 + 1);
  // Two codes can coincide by chance; the old one would then be accepted and used up.
  if (first.code != second.code) {
    EXPECT_EQ(book.Check(kPhone, first.code, kT0 + 2), SmsCheck::Wrong);
  }
  EXPECT_EQ(book.Check(kPhone, second.code, kT0 + 2), SmsCheck::Accepted);
}

TEST(MemberSmsCodeBookTest, ANumberGetsAtMostTheHourlyNumberOfCodes) {
  SmsLimits limits;
  limits.maxIssuesPerHour = 3;
  SmsCodeBook book(limits);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(book.Issue(kPhone, kT0 + i).status, SmsIssue::Issued) << i;
  EXPECT_EQ(book.Issue(kPhone, kT0 + 10).status, SmsIssue::TooManyRequests);
  EXPECT_EQ(book.Issue("13900139000", kT0 + 10).status, SmsIssue::Issued);
  // An hour after the first one, one more is allowed.
  EXPECT_EQ(book.Issue(kPhone, kT0 + 60 * kMinute).status, SmsIssue::Issued);
  // The issue at kT0 has left the hour, but those at kT0 + 1 and kT0 + 2 still count, and the one
  // just made brings the total back to three.
  EXPECT_EQ(book.Issue(kPhone, kT0 + 60 * kMinute).status, SmsIssue::TooManyRequests);
}

TEST(MemberSmsCodeBookTest, AFullBookForgetsStaleNumbersBeforeRefusingNewOnes) {
  SmsLimits limits;
  limits.maxPhones = 2;
  SmsCodeBook book(limits);
  ASSERT_EQ(book.Issue("10000000001", kT0).status, SmsIssue::Issued);
  ASSERT_EQ(book.Issue("10000000002", kT0).status, SmsIssue::Issued);
  EXPECT_EQ(book.Issue("10000000003", kT0 + kMinute).status, SmsIssue::BookFull);
  // Past the codes' lifetime and the hourly window both old numbers are stale.
  EXPECT_EQ(book.Issue("10000000003", kT0 + 61 * kMinute).status, SmsIssue::Issued);
}

}  // namespace
}  // namespace mirel

namespace mirel {
namespace {

TEST(MemberSmsCodeBookTest, OneClientCannotFillTheBookAndItsShareComesBackAfterAnHour) {
  SmsLimits limits;
  limits.maxPhones = 100;
  SmsCodeBook book(limits);
  int issued = 0;
  for (int i = 0; i < 1000; ++i) {
    // A new number each time keeps the per-number limit out of play.
    auto result = book.Issue("1380000" + std::to_string(1000 + i), "10.0.0.9", kT0 + i);
    if (result.status == SmsIssue::Issued) ++issued;
    else EXPECT_EQ(result.status, SmsIssue::TooManyFromClient) << i;
  }
  // The client share must lie below maxPhones (100), or the loop would meet BookFull.
  EXPECT_EQ(issued, limits.maxIssuesPerClientPerHour);
  // Everyone else still gets codes, for new numbers too.
  EXPECT_EQ(book.Issue(kPhone, "10.0.0.10", kT0 + 2000).status, SmsIssue::Issued);
  EXPECT_EQ(book.Issue("13900000001", "10.0.0.11", kT0 + 2000).status, SmsIssue::Issued);
  // The flooding client's share is forgotten after an hour.
  EXPECT_EQ(book.Issue("13900000002", "10.0.0.9", kT0 + 61 * kMinute).status, SmsIssue::Issued);
}

}  // namespace
}  // namespace mirel
