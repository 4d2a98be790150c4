#pragma once
// The chip view kinds of the omni chip, the tint chip, the egg and the cookie. Each keeps a
// pool of its own: Make takes a view from it (or creates one) and sets it up, dispose returns
// it ("double free" for a view already returned), clone makes a new view of the same look for
// display outside the field. A view off a field (no field given to the drawing) draws nothing,
// since the pictures belong to the field's resources.
//
//   kind   base      draws
//   omni   mundane   the omni picture of the picture set, inside the bubble
//   tint   mundane   the tint picture of its colour, the open one once the tag "open" came;
//                    inside the bubble. Its clone is closed.
//   egg    chip      the egg picture of its level (0 to 4)
//   cookie chip      the cookie picture of its level (0 to 2)
//
// Levels come from level files: a level past the last picture draws the last one, a level
// below 0 the first, each warning once (ChipPictures).

#include <cstdint>
#include <string>

#include "match3/game/field/chip/ChipViewMundane.h"
#include "match3/game/field/resources/FieldResourceCatalogue.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class ChipViewOmni final : public ChipViewMundane {
public:
    static ChipViewOmni* Make(bool fishy);

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<ChipViewOmni>;
    ChipViewOmni() = default;
    ~ChipViewOmni() override = default;
};

class ChipViewTint final : public ChipViewMundane {
public:
    static ChipViewTint* Make(const Color& color, bool fishy);

    // The base first; then the tag "open", with any action, opens the chip.
    void on_message(const std::string& tag, const std::string& action) override;
    const Color* getColor() const override { return color_; }
    void paint(const Color& color) override { color_ = &color; }
    bool opened() const { return opened_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<ChipViewTint>;
    ChipViewTint() = default;
    ~ChipViewTint() override = default;

    const Color* color_ = nullptr;
    bool opened_ = false;
};

// The levelled views share their rules: a level picks one of the kind's pictures
// (Kind::PictureCount of them, in Kind::Pictures of the field's resources); the pool is the
// kind's.
template <class Kind>
class LevelledChipView : public ChipView {
public:
    static Kind* Make(int32_t level);

    // Called by the presenter right after the level-destroy effect ran with the old level.
    void decreaseLevel() { --level; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(level); }
    void dispose() override;

    int32_t level = 0;
};

class ChipViewEgg final : public LevelledChipView<ChipViewEgg> {
public:
    static constexpr int32_t PictureCount = 5;
    static constexpr auto Pictures = &FieldResourceCatalogue::chip_eggs;
    static constexpr const char* Name = "ChipViewEgg";

private:
    friend class kestrel::FreeList<ChipViewEgg>;
    ChipViewEgg() = default;
    ~ChipViewEgg() override = default;
};

class ChipViewCookie final : public LevelledChipView<ChipViewCookie> {
public:
    static constexpr int32_t PictureCount = 3;
    static constexpr auto Pictures = &FieldResourceCatalogue::chip_cookies;
    static constexpr const char* Name = "ChipViewCookie";

private:
    friend class kestrel::FreeList<ChipViewCookie>;
    ChipViewCookie() = default;
    ~ChipViewCookie() override = default;
};

// The index of the picture a level draws among `count` pictures.
int32_t ChipPictureIndex(int32_t level, int32_t count);

}  // namespace match3
