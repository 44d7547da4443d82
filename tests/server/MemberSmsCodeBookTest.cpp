/*
 * Checks how SMS login codes are issued, checked, expired and limited. Issue returns a status with
 * the code, and Check compares a code for a phone number and uses it up on success. The current
 * time is passed in, so expiry and hourly limits are tested without waiting. Codes and counters
 * live in the store, so books on separate connections, which stand for separate processes, act as
 * one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "server/SmsCodeBook.h"
#include "StoreBackends.h"

namespace mirel {
namespace {

constexpr int64_t kT0 = 1'700'000'000'000;
constexpr int64_t kMinute = 60'000;
const std::string kPhone = "13800138000";

class MemberSmsCodeBookTest : public StoreBackendTest {
 protected:
  // Books made by separate calls share their codes through Data(), so a test may issue with one
  // and check with another.
  SmsCodeBook Book(SmsLimits limits = {}) { return SmsCodeBook(Data(), limits); }
};

TEST_P(MemberSmsCodeBookTest, AnIssuedCodeOpensOneLoginOnly) {
  SmsCodeBook book = Book();
  auto issued = book.Issue(kPhone, kT0);
  ASSERT_EQ(issued.status, SmsIssue::Issued);
  EXPECT_EQ(issued.code.size(), 6u);
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0 + kMinute), SmsCheck::Accepted);
  // The accepted check used the code up, so repeating it at the same moment finds none.
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0 + kMinute), SmsCheck::NoCode);
}

TEST_P(MemberSmsCodeBookTest, CodesBelongToTheirPhoneNumberAndOnlyTheirHashIsStored) {
  SmsCodeBook book = Book();
  auto issued = book.Issue(kPhone, kT0);
  // A check for another number finds nothing and leaves the code usable, as the last line of the
  // test shows.
  EXPECT_EQ(book.Check("13900139000", issued.code, kT0), SmsCheck::NoCode);
  auto rows = Data().Query("SELECT code_hash FROM sms_codes WHERE phone = ?", {kPhone});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text(0).find(issued.code), std::string::npos);
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0), SmsCheck::Accepted);
}

TEST_P(MemberSmsCodeBookTest, ACodeExpiresAfterFiveMinutes) {
  SmsCodeBook book = Book();
  auto early = book.Issue(kPhone, kT0);
  // The last valid millisecond is 299,999 after issue. At 300,000 the code has expired.
  EXPECT_EQ(book.Check(kPhone, early.code, kT0 + 5 * kMinute - 1), SmsCheck::Accepted);
  // A second code is needed because the check above used up the first.
  auto late = book.Issue(kPhone, kT0);
  EXPECT_EQ(book.Check(kPhone, late.code, kT0 + 5 * kMinute), SmsCheck::Expired);
  // The expired check also removed the code, so asking again reports that there is none.
  EXPECT_EQ(book.Check(kPhone, late.code, kT0 + 5 * kMinute), SmsCheck::NoCode);
}

TEST_P(MemberSmsCodeBookTest, FiveWrongTriesOnAnyProcessVoidTheCodeEvenForTheRightOneAfterwards) {
  SmsCodeBook book = Book();
  auto other = OpenAnother();
  SmsCodeBook elsewhere(*other);
  auto issued = book.Issue(kPhone, kT0);
  const std::string wrong = issued.code == "000000" ? "111111" : "000000";
  // Even tries go to elsewhere and odd ones to book, two each. The fifth wrong try below reaches
  // the limit only if both count in the same place.
  for (int i = 0; i < 4; ++i) EXPECT_EQ((i % 2 ? book : elsewhere).Check(kPhone, wrong, kT0), SmsCheck::Wrong) << i;
  EXPECT_EQ(elsewhere.Check(kPhone, wrong, kT0), SmsCheck::TooManyTries);
  EXPECT_EQ(book.Check(kPhone, issued.code, kT0), SmsCheck::TooManyTries);
  // A new code starts afresh.
  auto fresh = book.Issue(kPhone, kT0 + kMinute);
  EXPECT_EQ(elsewhere.Check(kPhone, fresh.code, kT0 + kMinute), SmsCheck::Accepted);
}

TEST_P(MemberSmsCodeBookTest, ANewCodeReplacesTheOldOne) {
  SmsCodeBook book = Book();
  auto first = book.Issue(kPhone, kT0);
  auto second = book.Issue(kPhone, kT0 + 1);
  // Two issued codes can happen to be equal, and then the first one would rightly be accepted.
  if (first.code != second.code) {
    EXPECT_EQ(book.Check(kPhone, first.code, kT0 + 2), SmsCheck::Wrong);
  }
  EXPECT_EQ(book.Check(kPhone, second.code, kT0 + 2), SmsCheck::Accepted);
}

TEST_P(MemberSmsCodeBookTest, ANumberGetsAtMostTheHourlyNumberOfCodesCountedOnEveryProcess) {
  SmsLimits limits;
  limits.maxIssuesPerHour = 3;
  SmsCodeBook book = Book(limits);
  auto other = OpenAnother();
  SmsCodeBook elsewhere(*other, limits);
  for (int i = 0; i < 3; ++i) EXPECT_EQ((i % 2 ? book : elsewhere).Issue(kPhone, kT0 + i).status, SmsIssue::Issued) << i;
  EXPECT_EQ(book.Issue(kPhone, kT0 + 10).status, SmsIssue::TooManyRequests);
  EXPECT_EQ(elsewhere.Issue(kPhone, kT0 + 10).status, SmsIssue::TooManyRequests);
  EXPECT_EQ(book.Issue("13900139000", kT0 + 10).status, SmsIssue::Issued);
  // An hour after the first one, one more is allowed.
  EXPECT_EQ(book.Issue(kPhone, kT0 + 60 * kMinute).status, SmsIssue::Issued);
  // At kT0 + 3,600,000 the issue made at kT0 no longer counts, which made room for one more. Those
  // at kT0 + 1 and kT0 + 2 still count and make three with the new one. The refused requests at
  // kT0 + 10 were not counted, or there would have been no room at all.
  EXPECT_EQ(elsewhere.Issue(kPhone, kT0 + 60 * kMinute).status, SmsIssue::TooManyRequests);
}

TEST_P(MemberSmsCodeBookTest, ManyAddressesCannotFillTheBookAndOneClientsShareComesBackAfterAnHour) {
  SmsCodeBook book = Book();
  // 400 addresses asking for fresh numbers (the old book was full after 340).
  for (int a = 0; a < 400; ++a)
    ASSERT_EQ(book.Issue("1370000" + std::to_string(1000 + a), "10.3." + std::to_string(a), kT0 + a).status,
              SmsIssue::Issued)
        << a;
  int issued = 0;
  for (int i = 0; i < 100; ++i) {
    // A new number each time, from 13800001000 to 13800001099, so the limit per number stays out
    // of play and only the client's share can refuse.
    auto result = book.Issue("1380000" + std::to_string(1000 + i), "10.0.0.9", kT0 + i);
    if (result.status == SmsIssue::Issued) ++issued;
    else EXPECT_EQ(result.status, SmsIssue::TooManyFromClient) << i;
  }
  // Read from the default limits, so the test follows a changed default as long as it stays within
  // the 100 tries.
  EXPECT_EQ(issued, SmsLimits{}.maxIssuesPerClientPerHour);
  // Everyone else still gets codes, for new numbers too.
  EXPECT_EQ(book.Issue(kPhone, "10.0.0.10", kT0 + 2000).status, SmsIssue::Issued);
  EXPECT_EQ(book.Issue("13900000001", "10.0.0.11", kT0 + 2000).status, SmsIssue::Issued);
  // The flooding client's share is forgotten after an hour.
  EXPECT_EQ(book.Issue("13900000002", "10.0.0.9", kT0 + 61 * kMinute).status, SmsIssue::Issued);
}

TEST_P(MemberSmsCodeBookTest, ACodeCheckedOnTwoProcessesAtOnceOpensOneLogin) {
  auto other = OpenAnother();
  for (int round = 0; round < 10; ++round) {
    // A number of its own for each round keeps earlier codes and hourly counts from affecting the
    // race.
    const std::string phone = "1360000" + std::to_string(1000 + round);
    auto issued = Book().Issue(phone, kT0);
    SmsCheck a{}, b{};
    std::thread first([&] { a = SmsCodeBook(Data()).Check(phone, issued.code, kT0 + 1); });
    std::thread second([&] { b = SmsCodeBook(*other).Check(phone, issued.code, kT0 + 1); });
    first.join();
    second.join();
    // Only the number of winners is fixed. What the losing check reports is left open.
    EXPECT_EQ((a == SmsCheck::Accepted) + (b == SmsCheck::Accepted), 1) << round;
  }
}

// Tests written with TEST_P run only for a suite that is instantiated with parameters.
MIREL_ON_EVERY_STORE(MemberSmsCodeBookTest);

}  // namespace
}  // namespace mirel
