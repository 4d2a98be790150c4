#!/usr/bin/env python3
"""Golden coupon digests for tests/shell/modules/LuaGameUtilsTest.cpp, from Python's hashlib.

A coupon code's digest is PBKDF2-HMAC-SHA1 with the code as password and the salt text as
salt (both read one byte per UTF-16 code unit, its low 8 bits), 300 iterations and 32 bytes,
written as 64 lowercase hexadecimal digits. Prints the fixture salt, one digest per action
(each the digest of that action's fixture code) and the cases the test looks up with the
action each must give (null for none).

Run: python3 tests/tools/coupon_golden.py > tests/data/coupons/coupons.json"""
import hashlib
import json
import sys

SALT = "00112233445566778899aabbccddeeff"
CODES = {
    "developer": "OPEN-SESAME",
    "interad": "NOADS2026",
    "skiptutorial": "skip",
    "shortcut": "Kurzweg\u00e4",
    "yandex_achievement_test": "YA-TEST-\u0401",
}


def text_bytes(text):
    units = text.encode("utf-16-be")
    return bytes(units[i + 1] for i in range(0, len(units), 2))


def digest(code):
    return hashlib.pbkdf2_hmac("sha1", text_bytes(code), text_bytes(SALT), 300, 32).hex()


def main():
    digests = {action: digest(code) for action, code in CODES.items()}
    cases = [[code, action] for action, code in CODES.items()]
    # Near misses: no action.
    cases += [["", None], ["skip ", None], ["SKIP", None], ["NOADS2025", None]]
    out = {"salt": SALT, "digests": digests, "cases": cases}
    json.dump(out, sys.stdout, indent=2, ensure_ascii=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
