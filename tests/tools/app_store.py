#!/usr/bin/env python3
"""Writes the small content store the application starts on (tests/data/app-store): the
index "index/list" of "hash path" lines and every file under "index/" + the first two digits
of its SHA-1 + "/" + the other 38. It holds the start script and one script pack
("scripts/game.luap": zlib over "LUAP", a "GRPH" preload list and the "DATA" records) with the
scripts' application controller "game.controller.app". Beside the index the folder bundles the
build's settings record "settings.json": a copy of tests/data/env/settings.json (test values,
no real key).

Run: python3 tests/tools/app_store.py [output folder]   (default: tests/data/app-store)"""

import hashlib
import json
import os
import shutil
import struct
import sys
import zlib

STARTUP = """\
print("startup: loading the script pack")
local ok, err = require("core.resmgr").LoadScripts("game.luap")
if not ok then
    error("script pack failed: " .. tostring(err))
end
print("startup: the script pack is loaded")
"""

CONTROLLER = """\
-- The application controller: counts its ticks and reports the first few.
local app = {}
local ticks = 0

function app.tick(dt)
    ticks = ticks + 1
    if ticks <= 4 then
        print(string.format("tick %d dt=%.3f", ticks, dt))
    end
    return false
end

print("controller: ready")
return app
"""


def script_pack(preload, scripts):
    """The pack file: zlib over the LUAP header, the preload list and the script records."""
    listing = json.dumps(preload, separators=(",", ":")).encode("utf-8")
    body = b"LUAP" + b"GRPH" + struct.pack("<i", len(listing)) + listing + b"DATA"
    for path, chunk in scripts:
        name = path.encode("utf-8")
        data = chunk.encode("utf-8")
        body += struct.pack("<H", len(name)) + name + struct.pack("<i", len(data)) + data
    return zlib.compress(body, 9)


def files():
    return {
        "scripts/startup.lua": STARTUP.encode("utf-8"),
        "scripts/game.luap": script_pack(["game.controller.app"],
                                         [("game/controller/app.lua", CONTROLLER)]),
    }


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "data", "app-store")
    os.makedirs(out, exist_ok=True)
    shutil.copyfile(os.path.join(root, "..", "data", "env", "settings.json"),
                    os.path.join(out, "settings.json"))
    if os.path.isdir(os.path.join(out, "index")):
        shutil.rmtree(os.path.join(out, "index"))
    lines = []
    for path, data in sorted(files().items()):
        digest = hashlib.sha1(data).hexdigest()
        folder = os.path.join(out, "index", digest[:2])
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, digest[2:]), "wb") as f:
            f.write(data)
        lines.append("%s %s\n" % (digest, path))
    with open(os.path.join(out, "index", "list"), "w", encoding="utf-8", newline="") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    main()
