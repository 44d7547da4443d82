/*
 * Fills in HttpResponse by hand and checks how it sums up a finished request. Outcome(), ok() and
 * FailureText() must agree for each pairing of status and transport error, and header lookup must
 * ignore case.
 */
#include "platform/http/HttpResponse.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(HttpResponseTest, ClassifiesTransportErrorsAndErrorStatusesAsFailures) {
  struct Case {
    long status;
    const char* error;
    HttpOutcome outcome;
    const char* failureText;
  };
  // The error text outranks the status: 200 with "transfer closed" is still a transport failure.
  // Status 0 without any text is one too and gets the fallback "no answer". The border between
  // success and HTTP error lies between 399 and 400.
  for (Case c : {Case{200, "", HttpOutcome::Success, ""},
                 Case{204, "", HttpOutcome::Success, ""},
                 Case{302, "", HttpOutcome::Success, ""},
                 Case{399, "", HttpOutcome::Success, ""},
                 Case{400, "", HttpOutcome::HttpError, "HTTP 400"},
                 Case{404, "", HttpOutcome::HttpError, "HTTP 404"},
                 Case{500, "", HttpOutcome::HttpError, "HTTP 500"},
                 Case{0, "Connection refused", HttpOutcome::TransportFailure, "Connection refused"},
                 Case{200, "transfer closed", HttpOutcome::TransportFailure, "transfer closed"},
                 Case{0, "", HttpOutcome::TransportFailure, "no answer"}}) {
    HttpResponse response;
    response.status = c.status;
    response.error = c.error;
    EXPECT_EQ(response.Outcome(), c.outcome) << c.status << " " << c.error;
    EXPECT_EQ(response.ok(), c.outcome == HttpOutcome::Success) << c.status << " " << c.error;
    EXPECT_EQ(response.FailureText(), c.failureText) << c.status << " " << c.error;
  }
}

TEST(HttpResponseTest, FindsTheFirstHeaderOfANameIgnoringCase) {
  HttpResponse response;
  response.headers = {{"Set-Cookie", "a=1"}, {"Location", "/next"}, {"set-cookie", "b=2"}};
  // Both cookie headers match this name, and the earlier one wins.
  EXPECT_EQ(response.Header("SET-COOKIE"), "a=1");
  EXPECT_EQ(response.Header("location"), "/next");
  EXPECT_FALSE(response.Header("Content-Type").has_value());
}

}  // namespace
}  // namespace mirel
