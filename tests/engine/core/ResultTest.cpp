#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lh {
namespace {

// The message-or-nothing form keeps the meaning the older result structs had: a check that
// found nothing returns an empty message and that is success. An explicit Failure is never
// mistaken for success, even without a message.
TEST(Result, AnEmptyMessageIsSuccessOnlyInTheMessageOrNothingForm) {
    struct Case {
        const char* what;
        Result<> result;
        bool ok;
    };
    const Case cases[] = {
        {"default", Result<>(), true},
        {"Ok()", Result<>::Ok(), true},
        {"{\"\"}", Result<>(std::string()), true},
        {"{message}", Result<>("a.json: at /x: bad"), false},
        {"Failure(message)", Result<>::Failure("a.json: at /x: bad"), false},
        {"Failure(\"\")", Result<>::Failure(""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.IsOk(), c.ok) << c.what;
        EXPECT_EQ(c.result.Error().empty(), c.ok) << c.what;
    }
}

TEST(Result, AFailureHoldsTheEmptyValueSoAnUncheckedReadIsSafe) {
    Result<std::shared_ptr<const int>> failed = Result<std::shared_ptr<const int>>::Failure("font.ttf: missing");
    EXPECT_FALSE(failed.IsOk());
    EXPECT_EQ(failed.Value(), nullptr);
    EXPECT_EQ(failed.Error(), "font.ttf: missing");
    EXPECT_FALSE(Result<int>::Failure("").IsOk());

    Result<std::string> ok = Result<std::string>::Ok("bytes");
    ASSERT_TRUE(ok.IsOk());
    EXPECT_TRUE(ok.Error().empty());
    EXPECT_EQ(std::move(ok).Value(), "bytes");
}

}  // namespace
}  // namespace lh
