#!/usr/bin/env python3
"""Golden texts of the AppMetrica calls of the Yandex sink, written from their description.

Each call hands the native side compact JSON (no blanks), record keys in the order given,
texts as they are in UTF-8 with only the quote, the backslash and the controls escaped.
"metrica_send_event" takes the event id and the JSON text of the properties;
"metrica_update_user" the JSON text of an object holding the one key and its value;
"metrica_reset_user" the user id and the JSON text of the properties. One line per call, its
fields separated by tabs: the native method, then its arguments.

Run: python3 tests/tools/metrica_golden.py > tests/data/analytics/metrica.txt"""

import json

# The test's calls, in the order it makes them.
SEND_PROPS = {"level": 12, "tags": ["a", "b"], "ratio": 0.25, "won": True, "none": None,
              "name": "ключ \"q\" \\ tab\tend"}
UPDATE_KEY = "coins"
UPDATE_VALUE = {"gold": 40, "gems": [1, 2.5]}
RESET_UID = "player-1"
RESET_DATA = {"level": 3, "skin": "gemvale"}


def text(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def main():
    print("\t".join(["metrica_send_event", "Level.Start", text(SEND_PROPS)]))
    print("\t".join(["metrica_update_user", text({UPDATE_KEY: UPDATE_VALUE})]))
    print("\t".join(["metrica_reset_user", RESET_UID, text(RESET_DATA)]))


if __name__ == "__main__":
    main()
