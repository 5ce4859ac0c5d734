// The headless clock, message box records, and choosing the backend from the
// environment.
#include <mmsystem.h>
#include <windows.h>

#include <cstdlib>

#include "platform/include/platform_control.h"
#include "tests/support/headless_fixture.h"

namespace {

// Exercises the headless platform layer through the Windows calls the game uses, with the platform
// functions setting it up and reading it back. The clock tests rely on timeGetTime returning the
// current value and then adding the step, so the number of reads matters. Message boxes are
// answered at once, recorded and printed to standard error. The backend tests change an
// environment variable and the selected backend, both of which outlast a test, and so put them
// back.
class ClockTest : public HeadlessTest {};

TEST_F(ClockTest, StartsAtZeroAndAdvancesOneMillisecondPerRead) {
    EXPECT_EQ(timeGetTime(), 0u);
    EXPECT_EQ(timeGetTime(), 1u);
    EXPECT_EQ(timeGetTime(), 2u);
}

TEST_F(ClockTest, WrapsAsAnUnsigned32BitCount) {
    platform::SetHeadlessClock(0xFFFFFFF0u, 8);
    DWORD first = timeGetTime();
    // From 0xFFFFFFF0 in steps of 8 the second read is 0xFFFFFFF8 and the third passes 2^32 and
    // gives 0. Unsigned subtraction still yields 8 there, since 0 - 0xFFFFFFF8 is 8 modulo 2^32.
    const DWORD expected[] = {0xFFFFFFF8u, 0x00000000u, 0x00000008u};
    DWORD previous = first;
    for (DWORD value : expected) {
        DWORD now = timeGetTime();
        EXPECT_EQ(now, value);
        EXPECT_EQ(now - previous, 8u) << "the difference holds across the wrap";
        previous = now;
    }
    EXPECT_EQ(first, 0xFFFFFFF0u);
}

TEST_F(ClockTest, StepZeroHoldsTheTime) {
    platform::SetHeadlessClock(500, 0);
    EXPECT_EQ(timeGetTime(), 500u);
    EXPECT_EQ(timeGetTime(), 500u);
}

TEST_F(ClockTest, ResetRestartsTheClock) {
    platform::SetHeadlessClock(12345, 50);
    // This read moves the clock on before the reset. The two reads after it show that both the
    // start of 0 and the step of 1 return, not just the time.
    timeGetTime();
    platform::ResetForTest();
    EXPECT_EQ(timeGetTime(), 0u);
    EXPECT_EQ(timeGetTime(), 1u);
}

struct PeriodCase {
    UINT period;
    MMRESULT result;
};

// The clock counts whole milliseconds already; a period is only checked
// against the range the timer can do. An end with no begin is no error.
TEST_F(ClockTest, TimerPeriodsInRangeAreGranted) {
    const PeriodCase cases[] = {{0, TIMERR_NOCANDO},
                                {1, TIMERR_NOERROR},
                                {16, TIMERR_NOERROR},
                                {1000000, TIMERR_NOERROR},
                                {1000001, TIMERR_NOCANDO},
                                {0xFFFFFFFFu, TIMERR_NOCANDO}};
    for (const PeriodCase& c : cases) {
        // Ending comes before the first begin to show that the answer depends on the period alone:
        // 1 to 1000000 is granted, and 0 or 1000001 is refused by both calls.
        EXPECT_EQ(timeEndPeriod(c.period), c.result) << "end without begin, " << c.period << " ms";
        EXPECT_EQ(timeBeginPeriod(c.period), c.result) << c.period << " ms";
        EXPECT_EQ(timeEndPeriod(c.period), c.result) << c.period << " ms";
    }
}

class MessageBoxTest : public HeadlessTest {};

TEST_F(MessageBoxTest, RecordsAndPrintsEachBox) {
    // "파일이 없습니다" / "삐약쾅!!" as CP949 bytes.
    const char* text = "\xC6\xC4\xC0\xCF\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";
    const char* caption = "\xBB\xDF\xBE\xE0\xC4\xE7!!";
    // Capture has to start before the boxes are shown, because each is printed during its
    // MessageBoxA call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, text, caption, MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "second", nullptr, MB_OK), IDOK);
    std::string printed = testing::internal::GetCapturedStderr();

    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // Records keep the CP949 bytes exactly as passed; only the printed copy is converted.
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, caption);
    EXPECT_EQ(boxes[0].type, unsigned(MB_OK));
    EXPECT_EQ(boxes[1].caption, "Error") << "Windows' caption for a box without one";
    // Standard error is read on UTF-8 terminals: the notice is converted.
    EXPECT_EQ(printed, "\xEC\x82\x90\xEC\x95\xBD\xEC\xBE\x85!!: \xED\x8C\x8C\xEC\x9D\xBC\xEC\x9D\xB4 "
                       "\xEC\x97\x86\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4\nError: second\n");

    platform::ResetForTest();
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

class BackendChoiceTest : public HeadlessTest {
protected:
    void TearDown() override {
        // The variable belongs to the whole process, so leaving it set would steer later tests
        // that read it.
        unsetenv("PPIYAKKWANG_BACKEND");
        HeadlessTest::TearDown();
    }
};

TEST_F(BackendChoiceTest, HeadlessFromTheEnvironmentRunsOnTheVirtualClock) {
    // Starting from the other backend means the environment has to cause a real switch. With step
    // 0 the clock then holds 4242, which shows that reads come from the virtual clock.
    platform::SelectBackend(platform::Backend::Sdl);
    setenv("PPIYAKKWANG_BACKEND", "headless", 1);
    ASSERT_TRUE(platform::SelectBackendFromEnvironment());
    platform::SetHeadlessClock(4242, 0);
    EXPECT_EQ(timeGetTime(), 4242u);
}

TEST_F(BackendChoiceTest, SdlIsTheDefaultAndUnknownValuesAreRefused) {
    struct Case {
        const char* value;  // null: unset
        bool accepted;
    };
    // Names are matched with their case, so "Headless" is refused although "headless" is valid.
    for (Case c : {Case{nullptr, true}, Case{"", true}, Case{"sdl", true}, Case{"x11", false},
                   Case{"Headless", false}}) {
        if (c.value == nullptr) {
            unsetenv("PPIYAKKWANG_BACKEND");
        } else {
            setenv("PPIYAKKWANG_BACKEND", c.value, 1);
        }
        testing::internal::CaptureStderr();
        bool accepted = platform::SelectBackendFromEnvironment();
        std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(accepted, c.accepted) << (c.value ? c.value : "(unset)");
        // The variable's name must be printed exactly when the value is refused; an accepted value
        // must not mention it.
        EXPECT_EQ(printed.find("PPIYAKKWANG_BACKEND") != std::string::npos, !c.accepted) << printed;
    }
    // Accepted cases may have left SDL selected, so headless is chosen again before TearDown runs.
    platform::SelectBackend(platform::Backend::Headless);
}

}  // namespace
