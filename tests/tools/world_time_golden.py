#!/usr/bin/env python3
"""Golden local dates and time-zone offsets for tests/lua/LuaTimeModuleTest.cpp, from zoneinfo.

For each zone and moment (seconds since 1970 UTC, fractions allowed: the date of a moment is
that of its floored second) prints: zone, moment, the local date as YYYYMMDD, and the offset
UTC minus local time in seconds (negative east of Greenwich), as a C++ table row.
The moments include both sides of daylight-saving changes.
"""
import datetime
import math
import zoneinfo

CASES = [
    ("UTC", [0, 1709596800, -1]),
    ("Europe/Moscow", [0, -10801, 1709596800]),
    ("America/New_York", [
        0,
        # 2024-03-10 06:59:59 and 07:00:00 UTC: the clocks go forward at 02:00 local.
        1710053999, 1710054000,
        # 2024-11-03 05:59:59 and 06:00:00 UTC: back at 02:00 local.
        1730613599, 1730613600,
        # 23:30 local on 4 March 2024, the day before in UTC terms is 5 March.
        1709613000.75,
    ]),
    ("Australia/Lord_Howe", [1712415599, 1712415600]),  # half an hour back on 7 April 2024
    ("Asia/Kolkata", [0, 1709577000]),
    ("Pacific/Kiritimati", [1709596800]),
]

for zone, moments in CASES:
    tz = zoneinfo.ZoneInfo(zone)
    for moment in moments:
        second = math.floor(moment)
        local = datetime.datetime.fromtimestamp(second, tz)
        offset = -int(local.utcoffset().total_seconds())
        print(f'    {{"{zone}", {moment}, "{local:%Y%m%d}", {offset}}},')
