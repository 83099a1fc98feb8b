/*
 * Checks the calendar from the bottom up: conversions of dates and weeks, then the model's texts
 * and day types, and the row of days drawn from a model. Much of this depends on two things
 * outside the model, the clock set by `SetUtcNow` and the current language of `Lang`. A test that
 * needs a certain today sets the clock before it asks the model or fills the row, and the one that
 * changes the language puts English back.
 */
#include "engine/widgets/rect_transform.h"
#include "events/calendar/event_calendar_model.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/calendar/event_calendar_elements.h"
#include "ui/localization/lang.h"
#include "ui/ui_test.h"

namespace Testing {
namespace {

using CalendarTest = UiTest;

TEST_F(CalendarTest, ConvertsAndParsesDates) {
    using namespace DateTimeUtils;
    // The 999 milliseconds are dropped, not rounded up to the next second.
    EXPECT_EQ(DateTimeToUnixTime(UnixTimeMsToDateTime(1'703'462'400'999)), 1'703'462'400);
    // A time beyond what 32 bits hold stops at the nearest end instead of wrapping round.
    EXPECT_EQ(DateTimeToUnixTime(DateTime(2038, 1, 19, 3, 14, 7)), INT32_MAX);
    // The second before is exactly 2,147,483,647, the largest 32-bit value, so this is the first
    // time that has to be held back.
    EXPECT_EQ(DateTimeToUnixTime(DateTime(2038, 1, 19, 3, 14, 8)), INT32_MAX);
    EXPECT_EQ(DateTimeToUnixTime(DateTime(2100, 1, 1)), INT32_MAX);
    EXPECT_EQ(DateTimeToUnixTime(DateTime(1800, 1, 1)), INT32_MIN);
    EXPECT_EQ(UnixTimeToLocalUnixTime(std::int64_t{1} << 40, true), INT32_MAX);
    // Counts in 64 bits, so the same date that stops at `INT32_MAX` above comes out whole here.
    EXPECT_EQ(TotalSeconds(DateTime(2100, 1, 1)), 4'102'444'800);
    EXPECT_EQ(ParseIntDate(20231225), DateTime(2023, 12, 25));
    EXPECT_EQ(ParseDateString("2023-12-25"), 1'703'462'400);
    // A day or month that does not exist, a time after the date, a single-digit month and an empty
    // text all give 0. That is also the Unix time of 1970-01-01, so a caller can't tell the two
    // apart.
    for (const char* bad : {"2023-02-30", "2023-13-01", "2023-12-25 10:00", "2023-2-5", ""}) {
        EXPECT_EQ(ParseDateString(bad), 0) << bad;
    }
}

TEST_F(CalendarTest, CountsWeeks) {
    using namespace DateTimeUtils;
    const DateTime sunday(2025, 3, 2);
    // The time of day is cut off, and a Sunday is the start of its own week. The Saturday six days
    // later still belongs to it.
    EXPECT_EQ(StartOfWeek(sunday.AddHours(15), DayOfWeek::Sunday), sunday);
    EXPECT_EQ(StartOfWeek(sunday.AddDays(6), DayOfWeek::Sunday), sunday);
    // Weeks count from 1: 10 days hold one full week, which gives week 2, and 28 days hold four,
    // which brings the rotation back to 1.
    for (const auto& [days, week] : {std::pair{0, 1}, {10, 2}, {28, 1}, {-1, 4}, {-8, -1}}) {
        EXPECT_EQ(GetWeekRotationNumber(sunday.AddDays(days), sunday, 4), week) << days;
    }
    // Neither call is given a date, so both results rest on the time that the fixture starts with.
    EXPECT_EQ(GetNumberOfWeek(), 10);
    EXPECT_TRUE(IsTimeOfDay(TimeOfDay::Day));
}

// "#" is a day of the event, "." any other, and "T" today.
std::string DrawnDays(const Node& row) {
    std::string days;
    for (const auto& day : row.GetComponentsBelow<EventCalendarDayElement>()) {
        const auto shows = [&](const char* look) {
            return day->GetNode().Find(look)->IsActiveSelf();
        };
        // 'T' stands for a day that shows neither look, so it doesn't tell whether the event runs
        // today.
        days += shows("Full") ? '#' : shows("Empty") ? '.' : 'T';
    }
    return days;
}

TEST_F(CalendarTest, TheWeekGridComparesWholeDatesAcrossAMonthsEnd) {
    struct Case {
        DateTime Today, Start;
        int Days;
        const char* Drawn;
    };
    // Each drawing starts on the Sunday of the earlier week, today's or the event's, and runs to
    // the end of the later one. In the third case that is February 23: four days before the event,
    // five of it up to March 3, today on the 4th and four more, 14 in all.
    const Case cases[] = {
        {{2025, 3, 4}, {2025, 3, 3}, 3, ".#T#..."},
        {{2025, 3, 25}, {2025, 3, 28}, 5, "..T..#####...."},
        {{2025, 3, 4}, {2025, 2, 27}, 5, "....#####T...."},
        {{2025, 3, 31}, {2025, 4, 2}, 2, ".T.##.."},
    };
    // One row serves all cases, so the last, with 7 days after 14, also shows that `SetData` takes
    // the second week away.
    const auto row = BuildAs<EventCalendarEventElement>(R"({"Use": "Calendar/EventElement"})");
    row->Open();
    for (const Case& c : cases) {
        // Must come before `SetData`, which draws today's mark from the clock.
        SetUtcNow(c.Today.WithKind(DateTimeKind::Utc));
        row->SetData(
            {.Id = "Fair", .StartAt = c.Start, .Duration = c.Days * 86400, .IsLocalTime = true},
            {});
        EXPECT_EQ(DrawnDays(row->GetNode()), c.Drawn);
        EXPECT_EQ(row->GetRectTransform().Height(), std::strlen(c.Drawn) == 14 ? 285 : 255);
    }
}

TEST_F(CalendarTest, TheDateTextSkipsALateFirstDayAndAnEarlyLastOne) {
    // Runs from 20:00 on March 31 to 08:00 on April 2, which leaves April 1 as the only day named.
    const EventCalendarModel fair{.StartAt = {2025, 3, 31, 20}, .Duration = 36 * 3600};
    EXPECT_EQ(fair.GetNexEventDateText(), "Apr 1");
    // Ends at 13:00 on April 3, past noon, so both its end days are named.
    const EventCalendarModel festival{.StartAt = {2025, 3, 30, 9}, .Duration = 100 * 3600};
    EXPECT_EQ(festival.GetNexEventDateText(), "Mar 30 – Apr 3");
}

// Each language writes a day and a range of days as its readers do, and names a month that the
// range stays within once. Russian parts two dates with the long dash between spaces, and two days
// of one month with the short one between figures.
TEST_F(CalendarTest, TheDateTextReadsAsEachLanguageWritesDates) {
    const EventCalendarModel newYear{.StartAt = {2026, 12, 28, 12}, .Duration = 5 * 86400};
    const EventCalendarModel inMarch{.StartAt = {2027, 3, 3, 12}, .Duration = 2 * 86400};
    const EventCalendarModel oneDay{.StartAt = {2027, 3, 3, 12}, .Duration = 3600};
    struct Case {
        LanguageCode Language;
        const char *Across, *Within, *Single;
    };
    const Case cases[] = {
        {LanguageCode::EN, "Dec 28 – Jan 2", "Mar 3–5", "Mar 3"},
        {LanguageCode::JA, "12月28日～1月2日", "3月3日～5日", "3月3日"},
        {LanguageCode::KO, "12월\u00a028일~1월\u00a02일", "3월\u00a03일~5일", "3월\u00a03일"},
        {LanguageCode::DE, "28.\u00a0Dez. – 2.\u00a0Jan.", "3.–5.\u00a0März", "3.\u00a0März"},
        {LanguageCode::RU, "28\u00a0дек. — 2\u00a0янв.", "3–5\u00a0марта", "3\u00a0марта"},
    };
    // The models were made before any switch, so their texts must be put together at the call, in
    // the language of that moment.
    for (const Case& c : cases) {
        Lang::SwitchLanguage(c.Language, true);
        EXPECT_EQ(newYear.GetNexEventDateText(), c.Across);
        EXPECT_EQ(inMarch.GetNexEventDateText(), c.Within);
        EXPECT_EQ(oneDay.GetNexEventDateText(), c.Single);
    }
    // The language outlives the models, and other tests here expect English dates.
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

TEST_F(CalendarTest, AnEventIsDrawnFromADayItHoldsBySixToOneItHoldsPastNoon) {
    // Today lies before these days, so that none of them is today's.
    SetUtcNow(DateTime(2025, 2, 20, 12, 0, 0, DateTimeKind::Utc));
    struct Case {
        DateTime Start;
        int Seconds;
        const char* Text;
        // Of the 2nd to the 6th.
        const char* Days;
    };
    // The ends are March 5 at 10:00, at 12:00 and at 11:59. An end at noon exactly still counts
    // its day; a minute less drops it from both the text and the grid.
    const Case cases[] = {
        {{2025, 3, 3, 20}, 38 * 3600, "Mar 4", "..#.."},
        {{2025, 3, 3, 12}, 48 * 3600, "Mar 3–5", ".###."},
        {{2025, 3, 3, 12}, 48 * 3600 - 60, "Mar 3–4", ".##.."},
    };
    for (const Case& c : cases) {
        const EventCalendarModel model{
            .StartAt = c.Start, .Duration = c.Seconds, .IsLocalTime = true, .IsActive = true};
        EXPECT_EQ(model.GetNexEventDateText(), c.Text);
        std::string days;
        // Takes in a day on either side of the longest event, so that a range grown too wide shows
        // as well.
        for (int day = 2; day <= 6; ++day) {
            const DayElementType type = model.GetDayElementType(DateTime(2025, 3, day));
            days += type == DayElementType::Full ? '#' : type == DayElementType::Empty ? '.' : '?';
        }
        EXPECT_EQ(days, c.Days) << c.Text;
    }
}

TEST_F(CalendarTest, AnEventThatRepeatsStaysListedWithItsNextPeriod) {
    SetUtcNow(DateTime(2025, 3, 20, 12, 0, 0, DateTimeKind::Utc));
    // This one-day run is long over on the 20th, and a next period equal to the start promises
    // nothing ahead, so the event is not listed.
    EventCalendarModel model{.StartAt = {2025, 3, 3},
                             .Duration = 86400,
                             .NextPeriodStart = {2025, 3, 3},
                             .IsLocalTime = true,
                             .IsActive = true};
    const DateTime now = EventCalendarModel::CurrentTime();
    EXPECT_FALSE(model.IsNeedToShowInCalendar(now));
    // With a period still to come the event is listed, and its text names that period's day, not
    // `StartAt`.
    model.NextPeriodStart = {2025, 3, 31};
    EXPECT_TRUE(model.IsNeedToShowInCalendar(now));
    EXPECT_EQ(model.GetNexEventDateText(), "Mar 31");
    model.IsActive = false;
    EXPECT_FALSE(model.IsNeedToShowInCalendar(now));

    // Today is marked as such, running or not, though the event ran earlier today.
    SetUtcNow(DateTime(2025, 3, 3, 12, 0, 0, DateTimeKind::Utc));
    // Replaces the whole model, so the next period set above does not carry over.
    model = {.StartAt = {2025, 3, 3}, .Duration = 86400, .IsLocalTime = true, .IsActive = true};
    EXPECT_EQ(model.GetDayElementType(DateTime(2025, 3, 3)), DayElementType::Current);
    // Now the event ends at 08:00, four hours before the clock's noon, while the full day above
    // still ran.
    model.Duration = 8 * 3600;
    EXPECT_EQ(model.GetDayElementType(DateTime(2025, 3, 3)), DayElementType::CurrentEmpty);
}

} // namespace
} // namespace Testing
