/*
 * Runs the animation of a single jewel: the fade to a new picture and the shake at a hit. fadeTo
 * moves the current picture to jewelFading and restarts the clock; update then raises the new
 * picture's alpha until the old one can be disposed. A set jewelFading is what marks a running
 * fade. The big and the small box's shakes differ in effect names and in the position they pass.
 */
#include "match3/game/field/tile/jewel/JewelItem.h"

#include <string>

namespace match3 {

namespace {

// Every hit shakes every jewel left: the names are made once, as they are past the short
// string size.
const std::string BigJewelShake[2] = {"CoverJewel_shake_jewel_1", "CoverJewel_shake_jewel_2"};
const std::string BigShadowShake[2] = {"CoverJewel_shake_shadow_1", "CoverJewel_shake_shadow_2"};
const std::string SmallTopShake = "CoverJewelSmall_shake_top_jewel";
const std::string SmallJewelShake[2] = {"CoverJewelSmall_shake_jewel_1",
                                        "CoverJewelSmall_shake_jewel_2"};
const std::string SmallShadowShake[2] = {"CoverJewelSmall_shake_shadow_1",
                                         "CoverJewelSmall_shake_shadow_2"};

void Shake(JewelItem& item, double p, const std::string& jewelEffect,
           const std::string& shadowEffect) {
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
    // After 0.05 s of the 0.2 s the new picture stands at alpha 0.25.
    if (jewelCurrent)
        jewelCurrent->setAlpha(fadeTime / FadeTime);
}

void JewelItem::fadeTo(kestrel::DisplayObjectRef picture) {
    if (jewelFading && !jewelFading->disposed())
        jewelFading->dispose();
    jewelFading = std::move(jewelCurrent);
    // The old picture may itself have been only partly faded in when the new recolour came, so it
    // is made opaque.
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
    const size_t turn = shaken ? 1 : 0;
    Shake(*this, index + 1, BigJewelShake[turn], BigShadowShake[turn]);
    shaken = !shaken;
}

void JewelSmallItem::shake() {
    // Slots 0 to 2 get -2, -1 and 0; slots 3 to 6 get 1 to 4.
    const double p = index - 2;
    if (index < 3) {
        Shake(*this, p, SmallTopShake, SmallTopShake);
        return;
    }
    const size_t turn = shaken ? 1 : 0;
    Shake(*this, p, SmallJewelShake[turn], SmallShadowShake[turn]);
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
    // The record's next use starts again with the "_1" effects.
    shaken = false;
}

}  // namespace match3
