#!/usr/bin/env python3
"""Draws the web build's page of the golden scenes in headless chromium and reads its verdict.

    browser_golden.py PAGE.html [--chromium PATH] [--timeout SECONDS] [--prefix TEXT]
                                [--query TEXT] [--keep-frames FOLDER]
                                [--serve PROGRAM [ARG...] --]

The page (golden_scenes_page.html, one file with its program and data; or any test page that
reports the same way) is opened as a file: URL, with the query text when one is given, in
chromium's headless mode on SwiftShader's software WebGL 2. Chromium logs the page's console on
stderr; every line starting with the prefix ("golden-scenes: " unless --prefix names another)
is printed, and the run ends at the first line that is the prefix and "PASS ..." or the prefix
and "FAIL ...". Exit status: 0 on PASS, 1 on FAIL
or when no verdict came within the timeout (60 s at most), 77 when there is no chromium (CTest
reports the test as skipped). The chromium is --chromium or GEMVALE_CHROMIUM (one named but not
found is an error), else the first of chromium and chromium-browser on the PATH.

With --keep-frames, "frames" joins the page's query, and the frames the page prints (lines
"golden-frame: <name> <Base64 piece>", in order) are joined and written as
FOLDER/<name>.web.png: the browser's own golden images, for frames where SwiftShader draws
differently from llvmpipe (look at them before committing).

With --serve, the program (a stand-in server for the page) is started first; its first line on
stdout must be "port N", and "port=N" joins the page's query. It is stopped when the run ends;
one that ends early or names no port within 10 s fails the run.
"""

import argparse
import base64
import os
import pathlib
import queue
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
MAX_TIMEOUT = 60.0
CONSOLE = re.compile(r':CONSOLE[^\]]*\] "(.*)", source: ')
# Chromium's complaints about the missing desktop bus, which say nothing about the page.
NOISE = re.compile(r"dbus|idle_linux")
DEFAULT_PREFIX = "golden-scenes: "


def named_chromium(given):
    """The chromium named by --chromium or GEMVALE_CHROMIUM, "" when none is named."""
    return given or os.environ.get("GEMVALE_CHROMIUM", "")


def stop(process):
    """Ends chromium and the processes it started (its own session)."""
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        pass


def start_server(command):
    """The started server and its port, or (None, message) when it gave no port."""
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               start_new_session=True)
    ready, _, _ = select.select([process.stdout], [], [], 10.0)
    line = process.stdout.readline().decode("utf-8", "replace").strip() if ready else ""
    match = re.fullmatch(r"port (\d+)", line)
    if not match:
        stop(process)
        return None, "the server %s named no port (its first line: %r)" % (command[0], line)
    # The server's later lines are read and dropped, so that it never blocks on a full pipe.
    threading.Thread(target=lambda: process.stdout.read(), daemon=True).start()
    return process, match.group(1)


FRAME = "golden-frame: "


def run(page, chromium, timeout, prefix=DEFAULT_PREFIX, query="", frames=None):
    """The verdict line's word ("PASS" or "FAIL"), or None when none came in time. The frames
    the page printed join the dictionary `frames` (name to Base64 text) when one is given."""
    lines = queue.Queue()
    with tempfile.TemporaryDirectory(prefix="gemvale-chromium-") as profile:
        process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu",
             "--enable-unsafe-swiftshader", "--disable-dev-shm-usage", "--enable-logging=stderr",
             "--v=0", "--no-first-run", "--user-data-dir=" + profile,
             page.as_uri() + ("?" + query if query else "")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            start_new_session=True)

        def pump():
            for raw in process.stderr:
                lines.put(raw.decode("utf-8", "replace").rstrip("\n"))
            lines.put(None)

        threading.Thread(target=pump, daemon=True).start()
        deadline = time.monotonic() + timeout
        others = []
        verdict = None
        try:
            while verdict is None:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                try:
                    line = lines.get(timeout=left)
                except queue.Empty:
                    break
                if line is None:
                    break
                match = CONSOLE.search(line)
                text = match.group(1) if match else None
                if frames is not None and text is not None and text.startswith(FRAME):
                    name, _, piece = text[len(FRAME):].partition(" ")
                    frames[name] = frames.get(name, "") + piece
                    continue
                if text is None or not text.startswith(prefix):
                    if not NOISE.search(line):
                        others.append(line)
                    continue
                print(text, flush=True)
                word = text[len(prefix):].split(" ", 1)[0]
                if word in ("PASS", "FAIL"):
                    verdict = word
        finally:
            stop(process)
        if verdict is None:
            print("browser_golden: no verdict from the page within %g s; chromium's last lines:"
                  % timeout, file=sys.stderr)
            for line in others[-20:]:
                print("  " + line, file=sys.stderr)
        return verdict


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("--chromium")
    parser.add_argument("--timeout", type=float, default=MAX_TIMEOUT)
    parser.add_argument("--prefix", default=DEFAULT_PREFIX)
    parser.add_argument("--query", default="")
    parser.add_argument("--keep-frames", type=pathlib.Path)
    argv = sys.argv[1:]
    serve = []
    if "--serve" in argv:
        # Everything from --serve to "--" (or the end) is the server's command.
        at = argv.index("--serve")
        end = argv.index("--", at) if "--" in argv[at:] else len(argv)
        serve = argv[at + 1:end]
        argv = argv[:at] + argv[end + 1:]
    args = parser.parse_args(argv)
    named = named_chromium(args.chromium)
    if named:
        # A chromium asked for by name is never skipped for want of it.
        chromium = shutil.which(named)
        if not chromium:
            print("browser_golden: no chromium " + named, file=sys.stderr)
            return 1
    else:
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            print("browser_golden: no chromium installed: skipped", file=sys.stderr)
            return SKIP
    if not args.page.is_file():
        print("browser_golden: no page " + str(args.page), file=sys.stderr)
        return 1
    query = args.query
    frames = None
    if args.keep_frames:
        frames = {}
        query = (query + "&" if query else "") + "frames"
    server = None
    if serve:
        server, port = start_server(serve)
        if server is None:
            print("browser_golden: " + port, file=sys.stderr)
            return 1
        query = (query + "&" if query else "") + "port=" + port
    try:
        verdict = run(args.page.resolve(), chromium, min(args.timeout, MAX_TIMEOUT),
                      args.prefix, query, frames)
    finally:
        if server is not None:
            stop(server)
    for name, text in sorted((frames or {}).items()):
        # Names are the page's golden names, folders below the data root and nothing above it.
        parts = name.split("/")
        if not all(re.fullmatch(r"[A-Za-z0-9_.-]+", p) and p not in (".", "..") for p in parts):
            print("browser_golden: a frame with a bad name was dropped: %r" % name,
                  file=sys.stderr)
            continue
        path = args.keep_frames / (name + ".web.png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(base64.b64decode(text))
        print("browser_golden: wrote " + str(path))
    return 0 if verdict == "PASS" else 1


if __name__ == "__main__":
    sys.exit(main())
