/*
 * Builds the display object for one cover. Create looks up the kind's id in a table of builder
 * functions and runs the one found with a short-lived ViewMaker, which creates symbols from the
 * field's resources and attaches children to them. Positions are in the game's cell size, measured
 * from the centre of the cover's own cell with y growing downwards, so the owner of the view has
 * to apply the canvas scale. Every call that succeeds gives a new object; what is kept between
 * calls is the table and some symbol names. A null result means that there is nothing to show.
 */
#include "match3/editor/canvas/objects/CanvasCoverViews.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>

#include "display/text/Text.h"
#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBlooplet.h"
#include "match3/level/cover/CoverTypeBoomberry.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "match3/level/cover/CoverTypeMagnet.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/cover/CoverTypeTrack.h"

namespace match3 {

using kestrel::DisplayObject;
using kestrel::DisplayObjectRef;

namespace {

constexpr double Pi = std::numbers::pi;
// The game's cell, and half of it: the centre of a two-by-two block lies (Half, Half) from
// the centre of its top-left cell.
constexpr double FieldCell = 114;
constexpr double Half = 57;

// The angle from the cell's centre towards the side, in radians, turning clockwise on screen
// because rows grow downwards: right is 0, below is Pi / 2, left is Pi and above is -Pi / 2.
double sideAngle(const Side& side) {
    return std::atan2(static_cast<double>(side.offsetRow), static_cast<double>(side.offsetColumn));
}

// Levels count from zero and symbol names from one, so level 0 gives "1". The sum is done in 64
// bits, as adding one to the greatest 32-bit level would overflow.
std::string levelName(int32_t level) {
    return std::to_string(static_cast<int64_t>(level) + 1);
}

// Makes the symbols, plain holders and texts of one view.
class ViewMaker {
public:
    explicit ViewMaker(CanvasField& field) : field(field) {}

    // Without a collection (resources not initialised) every symbol is an empty object.
    DisplayObjectRef symbol(const std::string& name, double x = 0, double y = 0) const {
        DisplayObjectRef made =
            field.resources.display ? field.resources.display->create(name) : DisplayObject::Make();
        made->transform().setPosition(x, y);
        return made;
    }
    // The reference returned outlives the local one because the parent holds the child; it is good
    // for as long as the child stays attached.
    DisplayObject& child(DisplayObject& parent, const std::string& name, double x = 0,
                         double y = 0) const {
        DisplayObjectRef made = symbol(name, x, y);
        parent.appendChild(made.get());
        return *made;
    }
    // An empty object that gives a text its own position and rotation. Turning the text itself
    // would swing it about its top-left corner instead of its centre.
    static DisplayObject& plainChild(DisplayObject& parent, double x, double y) {
        DisplayObjectRef made = DisplayObject::Make();
        made->transform().setPosition(x, y);
        parent.appendChild(made.get());
        return *made;
    }
    // A text of the size, centred on the parent's origin (its own origin is its top-left).
    static kestrel::Text& text(DisplayObject& parent, const kestrel::TextStylePtr& style,
                               double size, const std::string& shown) {
        auto made = DisplayObject::Make<kestrel::Text>(style, size, size);
        made->setText(shown);
        // A text of size 50 moves to (-25, -25), which puts the middle of its box on the parent's
        // origin.
        made->transform().setPosition(-size / 2, -size / 2);
        parent.appendChild(made.get());
        return *made;
    }

    CanvasField& field;
};

using Builder = DisplayObjectRef (*)(const ViewMaker&, const CoverTemplate&);

// The cast is unchecked, so a builder may name only the class that the kinds under its table id
// really have. A wrong pairing in the table compiles and then reads another class's memory.
template <class Kind>
const Kind& kindOf(const CoverTemplate& cover) {
    return static_cast<const Kind&>(*cover.type);
}

int32_t blockerLevel(const CoverTemplate& cover) {
    return kindOf<CoverTypeBlocker>(cover).level();
}

// One symbol named prefix + (level + 1) + suffix, the name built once per kind (kinds live as
// long as the program), so that a view made again allocates nothing for it.
template <const char* Prefix, const char* Suffix>
DisplayObjectRef levelled(const ViewMaker& make, const CoverTemplate& cover) {
    // Each pair of prefix and suffix is its own instantiation with its own map, so one kind's
    // address cannot bring back a name built for another prefix.
    static auto* names = new std::unordered_map<const CoverType*, std::string>();
    auto found = names->find(cover.type);
    // For example, level 0 with the frozen prefix and the "_1" suffix is stored as
    // "GameField.Frozen_1_1".
    if (found == names->end())
        found = names->emplace(cover.type, Prefix + levelName(blockerLevel(cover)) + Suffix).first;
    return make.symbol(found->second);
}

// Taking the name as a template argument gives every symbol a separate function with the Builder
// signature, so plain kinds need no code of their own in the table.
template <const char* Name>
DisplayObjectRef fixed(const ViewMaker& make, const CoverTemplate&) {
    return make.symbol(Name);
}

// A symbol with a level text, when the data holds a nonzero level; the plain one otherwise.
template <class Data, const char* Labelled, const char* Plain,
          kestrel::TextStylePtr CanvasResources::*Style, int Size>
DisplayObjectRef withLevelText(const ViewMaker& make, const CoverTemplate& cover) {
    // The cast gives null both for a cover without data and for data of another class, and either
    // way the plain symbol is shown.
    const auto* data = dynamic_cast<const Data*>(cover.data);
    if (!data || data->level() == 0)
        return make.symbol(Plain);
    DisplayObjectRef view = make.symbol(Labelled);
    ViewMaker::text(*view, make.field.resources.*Style, Size, std::to_string(data->level()));
    return view;
}

// These are named arrays because a string literal cannot itself be a template argument.
constexpr char kBound[] = "Editor.CoverBound_";
constexpr char kFrozen[] = "GameField.Frozen_";
constexpr char kHoney[] = "Editor.CoverHoney_";
constexpr char kHoneyBee[] = "Editor.CoverHoneyBee_";
constexpr char kLeaf[] = "Editor.CoverLeaf_";
constexpr char kStone[] = "GameField.CoverStone_";
constexpr char kStatue[] = "GameField.CoverStatue_";
constexpr char kFizzPurple[] = "GameField.CoverFizzPurple_";
constexpr char kFizzBlue[] = "GameField.CoverFizzBlue_";
constexpr char kGum[] = "GameField.CoverGum_";
constexpr char kRedButterfly[] = "GameField.CoverRedButterfly_";
constexpr char kVioletButterfly[] = "GameField.CoverVioletButterfly_";
constexpr char kSuffix1[] = "_1";
constexpr char kNone[] = "";
constexpr char kChocolate[] = "Editor.CoverChocolate";
constexpr char kVolcano[] = "GameField.CoverVolcanoChocolate_1_1";
constexpr char kHotVolcano[] = "GameField.CoverVolcanoHotLava_1_1";
constexpr char kEnergyReciever[] = "GameField.CoverEnergyCubeReciever_1_1";
constexpr char kJamReciever[] = "GameField.CoverJamReciever_1_1";
constexpr char kDog[] = "Editor.CoverDog";
constexpr char kChest[] = "GameField.CoverChest";
constexpr char kAquariumLabelled[] = "Editor.Aquarium";
constexpr char kAquarium[] = "GameField.Aquarium";
constexpr char kBankLabelled[] = "Editor.Bank";
constexpr char kBank[] = "GameField.CoverBank";
constexpr char kMagicBoxLabelled[] = "Editor.CoverMagicBoxLabel";
constexpr char kMagicBox[] = "Editor.CoverMagicBox";

DisplayObjectRef hotLava(const ViewMaker& make, const CoverTemplate& cover) {
    // Level 0 takes the first symbol and every other level the second, so no level can ask for a
    // third.
    return make.symbol(blockerLevel(cover) == 0 ? "Editor.CoverHotLava_1"
                                                : "Editor.CoverHotLava_2");
}

DisplayObjectRef coloredStone(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeColoredStone>(cover);
    return make.symbol("GameField.ColoredStone_" + std::string(kind.color().name) + "_" +
                       levelName(kind.level()));
}

DisplayObjectRef garden(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeGarden>(cover);
    // The colour is a number here, counted from zero like a level: a flower of colour 0 is
    // "Editor.CoverGardenFlower_1".
    return make.symbol(std::string("Editor.CoverGarden") + (kind.flower() ? "Flower" : "Empty") +
                       "_" + levelName(kind.color()));
}

DisplayObjectRef sausage(const ViewMaker& make, const CoverTemplate& cover) {
    DisplayObjectRef view = make.symbol("Editor.CoverSausage");
    // The half turn makes the symbol point away from the side's own angle: for the right side it
    // is turned by Pi, where the magnet below stays at 0.
    view->transform().setRotation(sideAngle(kindOf<CoverTypeSausage>(cover).side()) + Pi);
    return view;
}

DisplayObjectRef magnet(const ViewMaker& make, const CoverTemplate& cover) {
    DisplayObjectRef view = make.symbol("Editor.Magnet");
    view->transform().setRotation(sideAngle(kindOf<CoverTypeMagnet>(cover).side()));
    return view;
}

DisplayObjectRef bookshelf(const ViewMaker& make, const CoverTemplate&) {
    return make.symbol("Editor.CoverBookshelf", Half, Half);
}

DisplayObjectRef bush(const ViewMaker& make, const CoverTemplate& cover) {
    return make.symbol("GameField.CoverBush_" + levelName(kindOf<CoverTypeBush>(cover).level()),
                       Half, Half);
}

DisplayObjectRef ducks(const ViewMaker& make, const CoverTemplate& cover) {
    DisplayObjectRef view = make.symbol("GameField.CoverDucks", Half, Half);
    const int32_t count = kindOf<CoverTypeDucks>(cover).level();
    // The level is used as the number of ducks, without adding one: level 3 adds ducks 1, 2 and 3,
    // and level 0 leaves the base alone. The children sit at the origin of the base, which is
    // already at the block's centre.
    for (int32_t n = 1; n <= count; ++n)
        make.child(*view, "GameField.CoverDuck_" + std::to_string(n));
    return view;
}

DisplayObjectRef cage(const ViewMaker& make, const CoverTemplate& cover) {
    DisplayObjectRef view = make.symbol("GameField.CoverCage_base", Half, Half);
    make.child(*view, "GameField.CoverCage_panda");
    // The level itself names the bars, not the level plus one.
    make.child(*view,
               "GameField.CoverCage_" + std::to_string(kindOf<CoverTypeCage>(cover).level()));
    return view;
}

// Picks the piece and its stripes by type, then turns and mirrors the whole. The stripes are
// children of the piece, so they follow its rotation and scale and need no handling of their own.
DisplayObjectRef snake(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeSnake>(cover);
    const char* piece = nullptr;
    const char* firstStripe = "GameField.CoverSnake_stripe_middle";
    const char* secondStripe = nullptr;
    switch (kind.type()) {
        case CoverTypeSnake::TYPE_TAIL:
            piece = "Editor.Snake_tail";
            firstStripe = "GameField.CoverSnake_stripe_final";
            secondStripe = "GameField.CoverSnake_stripe_tail";
            break;
        case CoverTypeSnake::TYPE_BODY:
            piece = "Editor.Snake_body";
            secondStripe = "GameField.CoverSnake_stripe_body";
            break;
        case CoverTypeSnake::TYPE_HEAD:
            piece = "Editor.Snake_head";
            secondStripe = "GameField.CoverSnake_stripe_head";
            break;
        default:
            // The level model refuses such pieces; a view is never guessed for one.
            throw kestrel::Error("invalid snake type");
    }
    DisplayObjectRef view = make.symbol(piece);
    // Any value but STRIPES_0 shows the first stripe, and STRIPES_2 adds the second on top of it.
    // The tail replaces both symbols, while body and head share the middle one as their first.
    if (kind.stripes() != CoverTypeSnake::STRIPES_0)
        make.child(*view, firstStripe).transform().setUniformScale(0.5);
    if (kind.stripes() == CoverTypeSnake::STRIPES_2)
        make.child(*view, secondStripe).transform().setUniformScale(0.5);
    kestrel::Transform2D& transform = view->transform();
    // Directions are compared by address, which works as long as kinds refer to the shared
    // Direction objects and not to copies.
    if (&kind.direction() == &Direction::Vertical)
        transform.setRotation(Pi / 2);
    if (kind.mirror())
        transform.setScaleX(-1);
    if (kind.flip())
        transform.setScaleY(-1);
    return view;
}

DisplayObjectRef track(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeTrack>(cover);
    const int32_t from = kind.fromSide().straightIndex();
    const int32_t to = kind.toSide().straightIndex();
    // The half turn makes a track entered from the left stand at rotation 0: the left side is at
    // Pi, and Pi + Pi is a full turn.
    const double angle = sideAngle(kind.fromSide()) + Pi;
    // Straight indices of the same parity lie on one line.
    if ((from & 1) == (to & 1)) {
        DisplayObjectRef view = make.symbol("Editor.TrackHor");
        // Brings the angle into the range from -Pi to Pi, so the full turn of a track entered from
        // the left is stored as 0 and not as 2 * Pi.
        view->transform().setRotation(std::remainder(angle, 2 * Pi));
        return view;
    }
    DisplayObjectRef view = make.symbol("Editor.TrackLeftDown");
    kestrel::Transform2D& transform = view->transform();
    // The symbol bends clockwise from its entry; a bend the other way is its mirror image.
    if ((to + 1) % 4 != from) {
        transform.setScaleX(-1);
        // Mirroring moves the symbol's entry to the opposite side, and the additional half turn
        // brings it back to the side the track comes from.
        transform.setRotation(std::remainder(angle + Pi, 2 * Pi));
    } else {
        transform.setRotation(std::remainder(angle, 2 * Pi));
    }
    return view;
}

// Everything is laid out as if the drill pointed up, with the bit one cell above the body, and the
// whole container is turned at the end. Without drill data the symbols still appear and the
// numbers are empty.
DisplayObjectRef drill(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeDrill>(cover);
    const auto* data = dynamic_cast<const CoverDataDrill*>(cover.data);
    const CanvasResources& resources = make.field.resources;
    const double angle = sideAngle(kind.side());
    DisplayObjectRef view = DisplayObject::Make();
    make.child(*view, "GameField.CoverDrill_" + std::string(kind.color().name));
    make.child(*view, "GameField.DrillBit_1", 0, -FieldCell);
    // The holders undo the container's turn, keeping their numbers upright.
    DisplayObject& count = ViewMaker::plainChild(*view, 0, -10);
    // The container turns by angle + Pi / 2 and the holder by the negative of that, so the sum is
    // 0: for a drill pointing right, Pi / 2 and -Pi / 2.
    count.transform().setRotation(-angle - Pi / 2);
    ViewMaker::text(count, resources.drillCountStyle, 50,
                    data ? std::to_string(data->count) : std::string());
    // Read while the view is built, so a change of the setting shows once the cover is made again.
    // The number lies over the bit's cell, not over the body.
    if (make.field.showDrillPriority()) {
        DisplayObject& priority = ViewMaker::plainChild(*view, 0, -FieldCell);
        priority.transform().setRotation(-angle - Pi / 2);
        make.child(priority, "Editor.Shadow");
        kestrel::Text& number = ViewMaker::text(priority, resources.drillPriorityStyle, FieldCell,
                                                data ? std::to_string(data->priority) : "");
        // Fills the top byte, which a plain red, green and blue value leaves at zero, so that the
        // number is opaque.
        number.setColor(0xFF000000u | kind.color().rgbValue);
    }
    // Rotation 0 points the bit at the cell above.
    view->transform().setRotation(angle + Pi / 2);
    return view;
}

DisplayObjectRef nest(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeNest>(cover);
    const Direction& direction = kind.direction();
    const bool horizontal = &direction == &Direction::Horizontal;
    DisplayObjectRef view = DisplayObject::Make();
    // The origin goes to the middle of the two cells the nest covers, half a cell along its
    // direction.
    view->transform().setPosition(Half * direction.offsetColumn, Half * direction.offsetRow);
    DisplayObject& body = make.child(*view, "GameField.CoverNest");
    // The body alone is turned; turning the view would tip the birds over and move them, as their
    // offsets already follow the direction.
    if (horizontal)
        body.transform().setRotation(Pi / 2);
    for (int32_t i = 0; i < 2; ++i) {
        // Gives -57 for the first bird and 57 for the second. With the view itself at 57, they
        // land on 0 and 114, the centres of the two cells.
        const double along = (i - 0.5) * FieldCell;
        DisplayObject& bird =
            make.child(*view, "GameField.ChipBird_" + levelName(kind.getBirdStatus(i)),
                       along * direction.offsetColumn, along * direction.offsetRow);
        bird.transform().setUniformScale(0.8);
    }
    return view;
}

DisplayObjectRef catsBasket(const ViewMaker& make, const CoverTemplate& cover) {
    const auto* data = dynamic_cast<const CoverDataCatsBusket*>(cover.data);
    // Without its data the basket gets no view at all, unlike the aquarium or the bank, which fall
    // back to a plain symbol.
    if (!data)
        return nullptr;
    DisplayObjectRef view = make.symbol("GameField.Basket", 0, 15);
    const auto& colors = data->colors();
    for (size_t slot = 0; slot < colors.size() && slot < CanvasCoverViews::CatOffsets.size();
         ++slot) {
        const Color* color = colors[slot];
        // An empty slot is skipped without closing the gap, so the cats after it keep their own
        // places.
        if (!color)
            continue;
        std::string name = "Editor.Mini_Gray_cat";
        if (color != &Color::Colorless) {
            std::string colorName(color->name);
            // The cat symbols start with a capital: a colour named "red" would give
            // "GameField.Red_Cat". The cast to unsigned char is needed because toupper is
            // undefined for negative characters.
            colorName[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(colorName[0])));
            name = "GameField." + colorName + "_Cat";
        }
        const CanvasCoverViews::Offset& at = CanvasCoverViews::CatOffsets[slot];
        make.child(*view, name, at.x, at.y);
    }
    return view;
}

DisplayObjectRef boomberry(const ViewMaker& make, const CoverTemplate& cover) {
    const int32_t active = kindOf<CoverTypeBoomberry>(cover).numActive();
    DisplayObjectRef view = make.symbol("GameField.BoomberryPlate", Half, Half);
    const auto& points = CanvasCoverViews::BoomberryPoints;
    for (int32_t i = 0; i < 8; ++i) {
        // Point 0 is the centre of the plate and points 1 to 8 are the berries, hence the index
        // shifted by one. The table is drawn at twice the game's scale: a point 114 to the right
        // of the centre lands at 57.
        const CanvasCoverViews::Offset& point = points[static_cast<size_t>(i) + 1];
        // Berries fill up in table order: with 3 active, points 1 to 3 are active and 4 to 8 are
        // not. A count above 8 just makes them all active.
        make.child(*view, i < active ? "GameField.BoomberryActive" : "GameField.BoomberryInactive",
                   (point.x - points[0].x) / 228 * FieldCell,
                   (point.y - points[0].y) / 228 * FieldCell);
    }
    return view;
}

DisplayObjectRef jewel(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeJewel>(cover);
    DisplayObjectRef view = make.symbol("GameField.CoverJewel_Box");
    const std::string prefix = "GameField.CoverJewel_" + std::string(kind.color().name) + "_";
    // The second condition keeps the offsets from being read past the greatest count, whatever
    // number the kind holds.
    for (int32_t i = 0; i < kind.count() && i < CoverTypeJewel::MaxCount; ++i) {
        const CanvasCoverViews::Offset& at = CanvasCoverViews::JewelOffsets[static_cast<size_t>(i)];
        // The offset table has y growing upwards and the display downwards, so y changes sign.
        make.child(*view, prefix + levelName(i), at.x, -at.y);
    }
    return view;
}

DisplayObjectRef smallJewel(const ViewMaker& make, const CoverTemplate& cover) {
    const auto& kind = kindOf<CoverTypeJewelSmall>(cover);
    // Capped so that the slots below stay within the offset and angle tables.
    const int32_t count =
        kind.count() < CoverTypeJewelSmall::MaxCount ? kind.count() : CoverTypeJewelSmall::MaxCount;
    DisplayObjectRef view = make.symbol("GameField.CoverJewelSmall_Box", Half, Half);
    const std::string prefix = "GameField.CoverJewelSmall_" + std::string(kind.color().name) + "_";
    // Above four jewels the box top hides the first four.
    const bool topped = count > 4;
    if (topped)
        make.child(*view, "GameField.CoverJewelSmall_BoxTop");
    for (int32_t i = topped ? 4 : 0; i < count; ++i) {
        const auto slot = static_cast<size_t>(i);
        const CanvasCoverViews::Offset& at = CanvasCoverViews::SmallJewelOffsets[slot];
        // Names run against the slots: slot 0 shows jewel 7. With a count of 6 the box is topped
        // and the loop makes slots 4 and 5, which are jewels 3 and 2.
        DisplayObject& shown = make.child(*view, prefix + std::to_string(7 - i), at.x, -at.y);
        // The table is in degrees, and its angles are negated for the same reason as y: flipping
        // the axis reverses the turn. Jewels in a topped box stay unturned.
        if (!topped)
            shown.transform().setRotation(-CanvasCoverViews::SmallJewelAngles[slot] * Pi / 180);
    }
    return view;
}

DisplayObjectRef blooplet(const ViewMaker& make, const CoverTemplate& cover) {
    // The bloops left are the last ones: level 4 starts at 0 and shows all four, level 1 starts at
    // 3 and shows bloop 4 alone, and level 0 shows none.
    const int32_t first = 4 - kindOf<CoverTypeBlooplet>(cover).level();
    DisplayObjectRef view = make.symbol("GameField.CoverBlooplet_box", Half, Half);
    // Bloops 1 and 2 sit behind the back mask, 3 and 4 between the masks.
    for (int32_t i = first; i < 2; ++i)
        make.child(*view, "GameField.CoverBlooplet_bloop_" + levelName(i));
    make.child(*view, "GameField.CoverBlooplet_mask_back");
    // Starts at 2 at the earliest, because lower bloops were added before the back mask. Children
    // are drawn in the order added, so joining the two loops would put bloops on the wrong side of
    // it.
    for (int32_t i = first > 2 ? first : 2; i < 4; ++i)
        make.child(*view, "GameField.CoverBlooplet_bloop_" + levelName(i));
    make.child(*view, "GameField.CoverBlooplet_mask_front");
    return view;
}

DisplayObjectRef iceCream(const ViewMaker& make, const CoverTemplate& cover) {
    const auto* data = dynamic_cast<const CoverDataIceCream*>(cover.data);
    DisplayObjectRef view = make.symbol("GameField.IceCream_base", Half, Half);
    // Without data the loop does not run, and the cover is shown as an empty base and front.
    for (int32_t r = 0; data && r < 2; ++r) {
        for (int32_t c = 0; c < 2; ++c) {
            const Color* color = data->getBall(r, c);
            if (!color)
                continue;
            // Columns lie at -45.6 and 45.6. Rows are raised by a fifth of the spacing, so they
            // lie at -63.84 and 27.36 instead of evenly about the centre.
            make.child(*view,
                       color == &Color::Colorless
                           ? std::string("Editor.IceCream_ball_colorless")
                           : "GameField.IceCream_ball_" + std::string(color->name),
                       (c - 0.5) * FieldCell * 0.8, (r - 0.5 - 0.2) * FieldCell * 0.8);
        }
    }
    // Added last so that it covers the parts of the balls that reach behind it.
    make.child(*view, "GameField.IceCream_front");
    return view;
}

// Built on the first call and never destroyed. The keys are views of the id texts, not copies, so
// those texts must live as long as the program. A new kind needs an entry here whose builder casts
// to that kind's class; without one it is silently drawn as nothing.
const std::unordered_map<std::string_view, Builder>& builders() {
    static const auto* table = new std::unordered_map<std::string_view, Builder>{
        {CoverType::ID_BOUNDS, levelled<kBound, kSuffix1>},
        {CoverType::ID_FROZEN, levelled<kFrozen, kSuffix1>},
        {CoverType::ID_HONEY, levelled<kHoney, kNone>},
        {CoverType::ID_HONEYBEE, levelled<kHoneyBee, kSuffix1>},
        {CoverType::ID_LEAF, levelled<kLeaf, kNone>},
        {CoverType::ID_CHOCOLATE, fixed<kChocolate>},
        {CoverType::ID_HOTLAVA, hotLava},
        {CoverType::ID_STONE, levelled<kStone, kSuffix1>},
        {CoverType::ID_STATUE, levelled<kStatue, kSuffix1>},
        {CoverType::ID_FIZZPURPLE, levelled<kFizzPurple, kSuffix1>},
        {CoverType::ID_FIZZBLUE, levelled<kFizzBlue, kSuffix1>},
        {CoverType::ID_GUM, levelled<kGum, kSuffix1>},
        {CoverType::ID_VOLCANO, fixed<kVolcano>},
        {CoverType::ID_HOTVOLCANO, fixed<kHotVolcano>},
        {CoverType::ID_REDBUTTERFLY, levelled<kRedButterfly, kSuffix1>},
        {CoverType::ID_VIOLETBUTTERFLY, levelled<kVioletButterfly, kSuffix1>},
        {CoverType::ID_RECIEVER_ENERGYCUBE, fixed<kEnergyReciever>},
        {CoverType::ID_RECIEVER_JAM, fixed<kJamReciever>},
        {CoverType::ID_DOG, fixed<kDog>},
        {CoverType::ID_CHEST, fixed<kChest>},
        {CoverType::ID_COLOREDSTONE, coloredStone},
        {CoverType::ID_GARDEN, garden},
        {CoverType::ID_SAUSAGE, sausage},
        {CoverType::ID_MAGNET, magnet},
        {CoverType::ID_BOOKSHELF, bookshelf},
        {CoverType::ID_BUSH, bush},
        {CoverType::ID_DUCKS, ducks},
        {CoverType::ID_CAGE, cage},
        {CoverType::ID_AQUARIUM, withLevelText<CoverDataAquarium, kAquariumLabelled, kAquarium,
                                               &CanvasResources::aquariumLevelStyle, 50>},
        {CoverType::ID_BANK, withLevelText<CoverDataBank, kBankLabelled, kBank,
                                           &CanvasResources::aquariumLevelStyle, 50>},
        {CoverType::ID_MAGICBOX, withLevelText<CoverDataMagicBox, kMagicBoxLabelled, kMagicBox,
                                               &CanvasResources::magicboxLabelStyle, 80>},
        {CoverType::ID_SNAKE, snake},
        {CoverType::ID_TRACK, track},
        {CoverType::ID_DRILL, drill},
        {CoverType::ID_NEST, nest},
        {CoverType::ID_CATSBUSKET, catsBasket},
        {CoverType::ID_BOOMBERRY, boomberry},
        {CoverType::ID_JEWEL, jewel},
        {CoverType::ID_JEWELSMALL, smallJewel},
        {CoverType::ID_BLOOPLET, blooplet},
        {CoverType::ID_ICECREAM, iceCream},
    };
    return *table;
}

}  // namespace

DisplayObjectRef CanvasCoverViews::Create(CanvasField& field, const CoverTemplate& cover) {
    const auto& table = builders();
    const auto found = table.find(cover.type->id());
    if (found == table.end())
        return nullptr;
    // The maker is a temporary that ends with this call, so a builder must not keep a reference to
    // it in the view it returns.
    return found->second(ViewMaker(field), cover);
}

}  // namespace match3
