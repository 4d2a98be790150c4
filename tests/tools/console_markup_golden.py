#!/usr/bin/env python3
"""The console's markup of log lines, for tests/app/console/ConsoleBufferedLogTest.cpp.

A log line is one font element in the level's colour around "[level] sender:template", the
sender and template escaped (& then < then >) and each placeholder "$(name)" of the escaped
template replaced by the data entry of that name: null, numbers and texts bold (texts
escaped), other values as compact JSON, escaped; a missing entry, or no data, a plain null.

Prints one case a line, fields separated by tabs: the case's name, the level, the sender,
the template, the data as JSON ("-" for none), and the markup.

Run: python3 tests/tools/console_markup_golden.py > tests/data/console/markup.txt
"""
import json
import re

COLORS = {
    "debug": "#4D84FF",
    "trace": "#9F9F9F",
    "warning": "#FFF01C",
    "error": "#FF6464",
    "critical": "#FF6464",
    "info": "#FFFFFF",
}
MISSING = object()

CASES = [
    ("plain", "info", "app", "PreInit", "-"),
    ("every-level-trace", "trace", "t", "x", "-"),
    ("every-level-debug", "debug", "d", "x", "-"),
    ("every-level-warning", "warning", "w", "x", "-"),
    ("every-level-error", "error", "e", "x", "-"),
    ("every-level-critical", "critical", "c", "x", "-"),
    ("escaping", "info", "a&b<c>", "1 < 2 && 3 > 2 &amp;", "-"),
    ("number-and-missing", "info", "app", "a=$(a) b=$(b)", '{"a": 1}'),
    ("null-entry", "warning", "net", "got $(v)", '{"v": null}'),
    ("text-escaped-bold", "debug", "ui", "label $(t)!", '{"t": "<b>x</b> & y"}'),
    ("numbers", "info", "n", "$(i) $(f) $(neg) $(big)",
     '{"i": 42, "f": 0.1, "neg": -2.5, "big": 1e21}'),
    ("json-values", "info", "j", "$(o) $(l) $(yes)",
     '{"o": {"k": "a<b"}, "l": [1, "x&y", null], "yes": true}'),
    ("unnamed-entries-hidden", "info", "s", "only $(a)", '{"a": "A", "b": "B"}'),
    ("no-data", "error", "s", "value $(a) here", "-"),
    ("not-placeholders", "info", "s", "$() $(a $ ( $(a)", '{"a": 7}'),
    ("escaped-name", "info", "s", "$(a<b)", '{"a&lt;b": 1, "a<b": 2}'),
    ("repeated", "trace", "s", "$(a)$(a)", '{"a": "z"}'),
]


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def js_number(x):
    if x == int(x) and abs(x) < 1e21:
        return str(int(x))
    text = repr(float(x))
    return text


def compact(value):
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, (int, float)):
        return js_number(value)
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if isinstance(value, list):
        return "[" + ",".join(compact(v) for v in value) + "]"
    return "{" + ",".join(json.dumps(k) + ":" + compact(v) for k, v in value.items()) + "}"


def entry(value):
    if value is MISSING:
        return "null"
    if value is None:
        return "<b>null</b>"
    if isinstance(value, bool):
        return escape(compact(value))
    if isinstance(value, (int, float)):
        return "<b>" + js_number(value) + "</b>"
    if isinstance(value, str):
        return "<b>" + escape(value) + "</b>"
    return escape(compact(value))


def markup(level, sender, template, data):
    record = json.loads(data) if data != "-" else {}
    body = re.sub(r"\$\(([^)]+)\)", lambda m: entry(record.get(m.group(1), MISSING)),
                  escape(template))
    return '<font color="%s">[%s] %s:%s</font>' % (COLORS[level], level, escape(sender), body)


for name, level, sender, template, data in CASES:
    print("\t".join([name, level, sender, template, data, markup(level, sender, template, data)]))
