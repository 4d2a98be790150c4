#!/usr/bin/env python3
"""Golden HMAC-SHA1 and PBKDF2-HMAC-SHA1 values for tests/crypto/HmacSHA1Test.cpp and
tests/crypto/PBKDF2Test.cpp, from Python's hmac and hashlib.

Texts become bytes one byte per UTF-16 code unit (its low 8 bits), as the SHA1 class reads
text. Prints each case as: name, hex, Base64 without '=' (HMAC) or name, hex (PBKDF2).
"""
import base64
import hashlib
import hmac


def text_bytes(text):
    units = text.encode("utf-16-be")
    return bytes(units[i + 1] for i in range(0, len(units), 2))


def mac(key, data):
    return hmac.new(key, data, hashlib.sha1).digest()


# RFC 2202, section 3 (HMAC-SHA1), then the edge cases of the text reading and of the key
# length.
HMAC_CASES = [
    ("rfc2202 1", b"\x0b" * 20, b"Hi There"),
    ("rfc2202 2", b"Jefe", b"what do ya want for nothing?"),
    ("rfc2202 3", b"\xaa" * 20, b"\xdd" * 50),
    ("rfc2202 4", bytes(range(1, 26)), b"\xcd" * 50),
    ("rfc2202 5", b"\x0c" * 20, b"Test With Truncation"),
    ("rfc2202 6", b"\xaa" * 80, b"Test Using Larger Than Block-Size Key - Hash Key First"),
    ("rfc2202 7", b"\xaa" * 80,
     b"Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
    ("key 64", b"k" * 64, b"data"),
    ("key 65", b"k" * 65, b"data"),
    ("key 0 data 0", b"\x00", b"\x00"),
    ("key e9 data e9", b"\xe9", b"\xe9"),
    ("empty", b"", b""),
    ("data 55", b"key", b"d" * 55),
    ("data 56", b"key", b"d" * 56),
    ("data 64", b"key", b"d" * 64),
]

for name, key, data in HMAC_CASES:
    digest = mac(key, data)
    print("hmac", name, digest.hex(), base64.b64encode(digest).decode().rstrip("="))

# RFC 6070 (without its 16777216-iteration case), then the block cuts and the long password.
PBKDF2_CASES = [
    ("rfc6070 1", b"password", b"salt", 1, 20),
    ("rfc6070 2", b"password", b"salt", 2, 20),
    ("rfc6070 3", b"password", b"salt", 4096, 20),
    ("rfc6070 5", b"passwordPASSWORDpassword", b"saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25),
    ("rfc6070 6", b"pass\x00word", b"sa\x00lt", 4096, 16),
    ("coupon", b"GEM-2026", b"gemvale", 300, 32),
    ("length 21", b"p", b"s", 3, 21),
    ("length 40", b"p", b"s", 3, 40),
    ("length 1", b"p", b"s", 3, 1),
    ("password 65", b"q" * 65, b"s", 2, 20),
]

for name, password, salt, iterations, length in PBKDF2_CASES:
    print("pbkdf2", name, hashlib.pbkdf2_hmac("sha1", password, salt, iterations, length).hex())

# PBKDF2 with 1 iteration and 20 bytes is the HMAC of the salt and the block number 1.
print("hmac salt+0001", mac(b"password", b"salt\x00\x00\x00\x01").hex())
