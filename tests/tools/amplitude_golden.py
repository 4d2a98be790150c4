#!/usr/bin/env python3
"""Golden values for the Amplitude analytics client, written from its description.

Sampling: the SHA-1 digest of the user id's UTF-8 bytes as 40 hexadecimal digits; v starts at
0 and for each digit d becomes (v * 16 + d) mod 1,000,000; the user is out when v / 1,000,000
is greater than the rate / 100. One line per rate and id: "filter RATE v VALUE in|out ID".

Upload bodies: one form post of two fields, api_key and event (a JSON array of one record per
event, compact, texts as they are), each value escaped byte by byte in UTF-8, every byte but
letters, digits and "-._~" as %XX. The records follow the key order of the event record:
event_id, device_id, user_id, event_type, time, event_properties (without with_device_info
and revenue), user_properties ("$set", and for device-information events "$setOnce"), adid,
session_id, the revenue's entries, then for device-information events app_version,
platform, os_name, device_manufacturer, language and ip "$remote". A device-information
event's "$set" also holds skin, and its "$setOnce" skin_install, partner and
partner_install. One line "body NAME TEXT" per scenario.

Run: python3 tests/tools/amplitude_golden.py > tests/data/analytics/amplitude.txt"""

import hashlib
import json
from urllib.parse import quote

UIDS = [
    "player-1", "player-2", "player-3", "player-4", "player-5",
    "u", "", "0", "42", "1234567890",
    "игрок-7", "é", "uid with spaces", "UPPER", "lower",
    "a" * 100, "0123456789abcdef0123456789abcdef01234567", "🙂", "tab\tuid", "last",
]
RATES = [20, 100]

# The client's fixture: the key, the device id, the host's texts and the times.
API_KEY = "0123456789abcdef0123456789abcdef"
DEVICE_ID = "0f" * 20
ADID = "adid-fixture-1"
SKIN = "gemvale"
PARTNER = "GooglePlay"
HOST = {"app_version": "test-1.0", "platform": "Android", "os_name": "Linux",
        "device_manufacturer": "Fixture", "language": "en"}
T0 = 1800000000000


def fold(uid):
    v = 0
    for digit in hashlib.sha1(uid.encode("utf-8")).hexdigest():
        v = (v * 16 + int(digit, 16)) % 1000000
    return v


def text(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def record(event_id, uid, event, time, props, user, session, device_info):
    rec = {"event_id": event_id, "device_id": DEVICE_ID, "user_id": uid, "event_type": event,
           "time": time}
    rec["event_properties"] = {k: v for k, v in props.items()
                               if k not in ("with_device_info", "revenue")}
    if device_info:
        rec["user_properties"] = {
            "$set": dict(user, skin=SKIN),
            "$setOnce": {"skin_install": SKIN, "partner": PARTNER, "partner_install": PARTNER}}
    else:
        rec["user_properties"] = {"$set": dict(user)}
    rec["adid"] = ADID
    if session is not None:
        rec["session_id"] = session
    if isinstance(props.get("revenue"), dict):
        for key, value in props["revenue"].items():
            rec[key] = value
    if device_info:
        rec.update(HOST)
        rec["ip"] = "$remote"
    return rec


def body(records):
    return "api_key=" + quote(API_KEY, safe="") + "&event=" + quote(text(records), safe="")


def scenarios():
    """The test's scenario: a session started at T0; a reset to player-1 at T0 + 1 (its
    "$identify"), then three events one millisecond apart, the user property coins set to 40
    between the first and the second."""
    first = {"level": 3}
    second = {"level": 3, "coins": 40}
    records = [
        record(0, "player-1", "$identify", T0 + 1, {}, first, T0, True),
        record(1, "player-1", "Level.Start", T0 + 2,
               {"level": 12, "tags": ["a", "b"], "with_device_info": False}, first, T0, False),
        record(2, "player-1", "Purchase", T0 + 3,
               {"item": "gems_1",
                "revenue": {"price": 199, "productId": "gems_1", "quantity": 1}},
               second, T0, False),
        record(3, "player-1", "Text", T0 + 4, {"name": "ключ \"q\" & +=%/~"}, second, T0,
               False),
    ]
    return [("record", body(records))]


def main():
    for rate in RATES:
        for uid in UIDS:
            v = fold(uid)
            verdict = "out" if v / 1000000 > rate / 100 else "in"
            print("filter %d v %d %s %s" % (rate, v, verdict, json.dumps(uid, ensure_ascii=False)))
    for name, form in scenarios():
        print("body %s %s" % (name, form))


if __name__ == "__main__":
    main()
