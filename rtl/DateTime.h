#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction being the time
// of day; 0 stands for "no date".
#include <cstdint>

namespace rtl {

using TDateTime = double;

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

// Raise EConvertError for parts out of range.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// The date `date` (a whole day number) at the time of day `time` (0 to 1):
// a day before 1899-12-30 counts its time away from zero, as DecodeTime
// reads it, so the result decodes to that same day and time.
TDateTime DateWithTime(TDateTime date, TDateTime time);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);

// Decoding rounds to the millisecond; a value before 1899-12-30 counts its
// days towards zero and its time from the magnitude of the fraction. These and
// DayOfWeek/DateOf/TimeOf raise EConvertError for a value that is not a date
// of the years 1 to 9999 (NaN and infinities included).
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& millisecond);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);
TDateTime DateOf(TDateTime value);  // the time part dropped
TDateTime TimeOf(TDateTime value);  // the date part dropped
TDateTime IncDay(TDateTime value, int days = 1);
TDateTime IncHour(TDateTime value, std::int64_t hours);

// The local date and time now (the clock can be fixed for tests).
TDateTime Now();
TDateTime Today();
void SetClockForTests(TDateTime fixed);  // 0 restores the real clock

}  // namespace rtl
