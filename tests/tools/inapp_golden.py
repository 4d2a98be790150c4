#!/usr/bin/env python3
"""Golden price texts of the purchase products, written from their description.

A product's price text is the store's text, or, when that is empty, the amount, one space and
the currency. The first rouble sign (U+20BD) in it becomes a space and the three Cyrillic
letters of "РУБ"; later signs stay. An amount given as a number is written as the shortest
text that reads back (ECMAScript number text: integers without a fraction).

One line per case, fields separated by tabs: "price", the amount, the currency, the store's
text, and the hexadecimal digits of the UTF-8 bytes of the price text (the amount of a number
case is prefixed by "#").

Run: python3 tests/tools/inapp_golden.py > tests/data/inapp/prices.txt"""

SIGN = "\u20bd"
WORD = " \u0420\u0423\u0411"

# (amount, currency, store text); an amount that is a float is given as a number.
CASES = [
    ("10", "DBG", ""),
    ("99", "RUB", "99 " + SIGN),
    ("0", "RUB", SIGN + "1" + SIGN),
    ("149", "YAN", "149 " + SIGN + " / " + SIGN),
    ("25.5", SIGN, ""),
    ("", "", ""),
    ("7", "голосов", ""),
    ("3", "USD", "$3.00"),
    ("1,99", "EUR", "1,99 €"),
    (7.0, "голосов", ""),
    (2.5, "ОК", ""),
    (0.0, "ОК", ""),
    (1234567.0, "ОК", ""),
    (0.1, "DBG", ""),
]


def number_text(value):
    if value == int(value) and abs(value) < 1e21:
        return str(int(value))
    return repr(value)


def shown(amount, currency, text):
    out = text if text else amount + " " + currency
    return out.replace(SIGN, WORD, 1)


def main():
    for amount, currency, text in CASES:
        if isinstance(amount, float):
            written, field = number_text(amount), "#" + number_text(amount)
        else:
            written, field = amount, amount
        price = shown(written, currency, text)
        print("\t".join(["price", field, currency, text, price.encode("utf-8").hex()]))


if __name__ == "__main__":
    main()
