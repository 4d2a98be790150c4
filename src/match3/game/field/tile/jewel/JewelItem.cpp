#include "match3/game/field/tile/jewel/JewelItem.h"

namespace match3 {

namespace {

void Shake(JewelItem& item, double p, const char* jewelEffect, const char* shadowEffect) {
    if (EffectObject* jewel = item.jewel.get())
        jewel->runFXWithPos(jewelEffect, p, 0);
    if (EffectObject* shadow = item.shadow.get())
        shadow->runFXWithPos(shadowEffect, p, 0);
}

}  // namespace

void JewelItem::update(double dt) {
    if (!jewelFading)
        return;
    fadeTime += dt;
    if (fadeTime >= FadeTime) {
        if (jewelCurrent)
            jewelCurrent->setAlpha(1);
        if (!jewelFading->disposed())
            jewelFading->dispose();
        jewelFading.reset();
        return;
    }
    if (jewelCurrent)
        jewelCurrent->setAlpha(fadeTime / FadeTime);
}

void JewelItem::fadeTo(kestrel::DisplayObjectRef picture) {
    if (jewelFading && !jewelFading->disposed())
        jewelFading->dispose();
    jewelFading = std::move(jewelCurrent);
    if (jewelFading)
        jewelFading->setAlpha(1);
    jewelCurrent = std::move(picture);
    if (jewelCurrent) {
        jewelCurrent->setAlpha(0);
        if (jewelContainer && !jewelContainer->disposed())
            jewelContainer->appendChild(jewelCurrent.get());
    }
    fadeTime = 0;
}

void JewelItem::shake() {
    if (!shaken)
        Shake(*this, index + 1, "CoverJewel_shake_jewel_1", "CoverJewel_shake_shadow_1");
    else
        Shake(*this, index + 1, "CoverJewel_shake_jewel_2", "CoverJewel_shake_shadow_2");
    shaken = !shaken;
}

void JewelSmallItem::shake() {
    const double p = index - 2;
    if (index < 3) {
        Shake(*this, p, "CoverJewelSmall_shake_top_jewel", "CoverJewelSmall_shake_top_jewel");
        return;
    }
    if (!shaken)
        Shake(*this, p, "CoverJewelSmall_shake_jewel_1", "CoverJewelSmall_shake_shadow_1");
    else
        Shake(*this, p, "CoverJewelSmall_shake_jewel_2", "CoverJewelSmall_shake_shadow_2");
    shaken = !shaken;
}

void JewelItem::clear() {
    owner = nullptr;
    index = 0;
    field = nullptr;
    piece = nullptr;
    jewel.reset();
    shadow.reset();
    jewelContainer.reset();
    jewelCurrent.reset();
    jewelFading.reset();
    fadeTime = 0;
    shaken = false;
}

}  // namespace match3
