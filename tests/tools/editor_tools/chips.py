"""The chips section of the painting tools' golden values and fixture levels."""


def fixtures():
    return {}


def lines():
    return []
