#!/usr/bin/env python3
"""Golden outcomes of the native extension's status events for tests/ane/ExtensionBaseTest.cpp,
from an independent reading of the protocol: "$async_result" levels "id$status$format$data" split
at the first three "$", format 0 the text itself, 1 JSON (Python's json), any other format
"bad response format"; "log" and unknown codes become log texts of a context "demo" that has no
logger.

Request 7 is pending before each case. With --corpus DIR it writes the cases as the seeds of
fuzz/targets/fuzz_ane_status.cpp instead (code, a zero byte, level), with ad status events of
the admob context. Prints one C++ row per case:
  {name, code, level, outcome, json, error}
outcome: "success" or "failure" (json: the value as compact JSON, or error: the error's text;
"<json>" stands for the JSON parser's own message), "pending" (the event was dropped and 7 is
still pending), or "log" (error: the logged text).
"""
import json
import os
import sys

PENDING = "7"
CONTEXT = "demo"

CASES = [
    ("json success", "$async_result", "7$1$1$[1,2]"),
    ("text failure", "$async_result", "7$0$0$text"),
    ("status 2 fails", "$async_result", "7$2$0$text"),
    ("data keeps its dollars", "$async_result", "7$1$0$a$b$$c"),
    ("json null", "$async_result", "7$1$1$null"),
    ("format 5", "$async_result", "7$1$5$x"),
    ("broken json", "$async_result", "7$1$1$[1,"),
    ("two separators", "$async_result", "7$1$1"),
    ("one separator", "$async_result", "7$1"),
    ("status not decimal", "$async_result", "7$x$0$text"),
    ("no separator", "$async_result", "7"),
    ("unknown id", "$async_result", "8$1$0$text"),
    ("empty level", "$async_result", ""),
    ("log", "log", "hello $(x)"),
    ("unknown code", "x", "y"),
]


def outcome(code, level):
    if code == "log":
        return ("log", None, "ANE %s: %s" % (CONTEXT, level))
    if code != "$async_result":
        return ("log", None, "ANE %s: unknown status dispatched: '%s' with '%s'" % (CONTEXT, code, level))
    if "$" not in level:
        return ("pending", None, None)
    parts = level.split("$", 3)
    if parts[0] != PENDING:
        return ("pending", None, None)
    if len(parts) < 4:
        return ("failure", None, "bad response format")
    _, status, fmt, data = parts
    if not (status.lstrip("-").isdigit() and fmt.lstrip("-").isdigit()):
        return ("failure", None, "bad response format")
    status, fmt = int(status), int(fmt)
    if fmt == 0:
        value = data
    elif fmt == 1:
        try:
            value = json.loads(data)
        except ValueError:
            return ("failure", None, "<json>")
    else:
        return ("failure", None, "bad response format")
    kind = "success" if status == 1 else "failure"
    return (kind, json.dumps(value, separators=(",", ":")), None)


def c_text(text):
    return "nullptr" if text is None else json.dumps(text)


AD_STATUS = [
    ("rewarded click", "rewarded_ad_status", "clicked:ca-app-pub-0000000000000000/2000000000"),
    ("inter without colon", "inter_ad_status", "closed"),
    ("two colons", "rewarded_ad_status", "shown:a:b"),
]


def write_corpus(folder):
    os.makedirs(folder, exist_ok=True)
    for name, code, level in CASES + AD_STATUS:
        with open(os.path.join(folder, name.replace(" ", "-")), "wb") as out:
            out.write(code.encode() + b"\0" + level.encode())


if len(sys.argv) == 3 and sys.argv[1] == "--corpus":
    write_corpus(sys.argv[2])
    sys.exit(0)

for name, code, level in CASES:
    kind, value, error = outcome(code, level)
    print("    {%s, %s, %s, %s, %s, %s}," % (c_text(name), c_text(code), c_text(level), c_text(kind),
                                            c_text(value), c_text(error)))
