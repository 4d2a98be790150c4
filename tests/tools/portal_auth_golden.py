#!/usr/bin/env python3
"""Golden values of the portals' authentication material and of the packed notification set.

Written from the rules of the connections, independently of the code:
- MY: the app id, the page's auth_sig and its auth_params joined by "$".
- Yandex Games: with extra_ids holding a key, "$" + Base64(UTF-8 JSON of extra_ids) + "$$" +
  signature; otherwise the signature itself. The JSON text is compact, keys in the page's order.
- GamePush: platform ":" platformTag ":" authInfo.
- Notifications: name, flag byte, 32-bit count, then per record four UTF-8 texts each after
  its unsigned 16-bit byte length, four 32-bit integers and a 32-bit 0; integers big-endian.
  Written as hex, with the SHA-1.
"""
import base64
import hashlib
import json
import struct


def my(app_id, sig, params):
    return "$".join([app_id, sig, params])


def yandex(signature, extra_ids):
    if isinstance(extra_ids, dict) and extra_ids:
        text = json.dumps(extra_ids, separators=(",", ":"), ensure_ascii=False)
        return "$" + base64.b64encode(text.encode("utf-8")).decode("ascii") + "$$" + signature
    return signature


def gamepush(platform, tag, auth):
    return platform + ":" + tag + ":" + auth


def text(s):
    b = s.encode("utf-8")
    return struct.pack(">H", len(b)) + b


def pack(name, night, records):
    out = text(name) + bytes([1 if night else 0]) + struct.pack(">I", len(records))
    for r in records:
        out += text(r[0]) + text(r[1]) + text(r[2]) + text(r[3])
        out += struct.pack(">iiii", *r[4:8]) + struct.pack(">i", 0)
    return out


if __name__ == "__main__":
    print("my", my("777001", "sig-fixture-1f2e", "uid=15&session=ab"))
    print("yandex-none", yandex("sig.fixture.Yx9", None))
    print("yandex-empty", yandex("sig.fixture.Yx9", {}))
    print("yandex-extra", yandex("sig.fixture.Yx9", {"vk": "v-42", "ok": "\u043e-7"}))
    print("gamepush", gamepush("YANDEX", "", "gp-auth-fixture"))
    print("gamepush-tag", gamepush("PARTNER", "gp-1", "gp-auth-fixture"))
    packed = pack("Ann\u00e9", True, [("daily", "c1", "daily", "Come back \u2728", 12, -5, 2147483647, -2147483648)])
    print("pack", packed.hex())
    print("pack-sha1", hashlib.sha1(packed).hexdigest())
    ann = pack("Ann", True, [])
    print("pack-ann", ann.hex())
    print("pack-ann-sha1", hashlib.sha1(ann).hexdigest())
    letters = pack("", False, [("a", "b", "c", "d", 1, 2, 3, 4)])
    print("pack-letters", letters.hex())
    print("pack-letters-sha1", hashlib.sha1(letters).hexdigest())
    print("pack-empty-sha1", hashlib.sha1(pack("", False, [])).hexdigest())
