/*
 * Keeps one record per wet cell, or dry cell next in line, and draws the records as quads on which
 * a shader computes surface, body and foam. initializeFromEngine has to come first, because
 * building a record reads the engine field it stores; loading and unloading cells then adds and
 * drops records, and a rise rebuilds them and marks those that move. update advances the shared
 * advance, phase and agitation, and fragmentConstants turns these into shader registers at drawing
 * time. A rise therefore animates without rewriting records: they hold the starting heights and
 * the registers lift them.
 */
#include "match3/game/field/liquid/LiquidRenderer.h"

#include <algorithm>
#include <cmath>

#include "display/render/Render2D.h"
#include "display/texture/TextureProvider.h"
#include "display/texture/TextureResource.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"
#include "render/VertexDescriptor.h"
#include "utils/FreeList.h"

namespace match3 {

// Vertex stage: position under the projection of vc0 to vc3; p q d1 d2 and the corner column,
// row and checker value pass on.
const kestrel::VertexShader LiquidRenderer::VS("m44 op, va0, vc0\nmov v0, va1\nmov v1, va2",
                                               R"(#version 300 es
layout(location = 0) in vec2 va0;
layout(location = 1) in vec4 va1;
layout(location = 2) in vec3 va2;
uniform vec4 vc[128];
out vec4 v0;
out vec3 v1;
void main() {
    vec4 p = vec4(va0, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    v0 = va1;
    v1 = va2;
}
)");

// Fragment stage, with the registers of fragmentConstants: the two wave sets along q, the
// outline depth a and the body depth b (b < 0 is above the surface: discarded), the refracted
// checker column u, the two gradients over each other, the highlight, the foam and the fade.
const kestrel::FragmentShader LiquidRenderer::FS(
    "mul ft0.xyz, v0.yyy, fc4.xyz\n"
    "add ft0.xyz, ft0.xyz, fc5.xyz\n"
    "cos ft0.xyz, ft0.xyz\n"
    "dp3 ft0.x, ft0.xyz, fc6.xyz\n"
    "mul ft1.xyz, v0.yyy, fc9.xyz\n"
    "add ft1.xyz, ft1.xyz, fc10.xyz\n"
    "cos ft1.xyz, ft1.xyz\n"
    "dp3 ft0.y, ft1.xyz, fc11.xyz\n"
    "add ft0.y, ft0.y, fc11.w\n"
    "sub ft1.x, fc7.z, v0.z\n"
    "mul ft1.x, ft1.x, v0.w\n"
    "add ft1.x, ft1.x, v0.x\n"
    "sub ft1.x, ft1.x, fc7.y\n"
    "add ft2.y, ft1.x, ft0.x\n"
    "add ft2.x, ft2.y, ft0.y\n"
    "kil ft2.x\n"
    "mul ft3.xy, v1.xy, fc12.ww\n"
    "add ft3.xy, ft3.xy, fc13.xy\n"
    "tex ft3, ft3.xy, fs2 <2d,repeat,linear,nomip>\n"
    "sub ft3.xy, ft3.xy, fc12.zz\n"
    "mul ft3.xy, ft3.xy, fc13.zz\n"
    "add ft3.xy, ft3.xy, v1.xy\n"
    "frc ft4.xy, ft3.xy\n"
    "sub ft3.xy, ft3.xy, ft4.xy\n"
    "add ft3.x, ft3.x, ft3.y\n"
    "mul ft3.x, ft3.x, fc12.x\n"
    "frc ft4.x, ft3.x\n"
    "sub ft3.x, ft3.x, ft4.x\n"
    "mul ft3.x, ft3.x, fc12.y\n"
    "add ft3.x, ft3.x, fc12.y\n"
    "mov ft3.y, ft2.x\n"
    "tex ft5, ft3.xy, fs0 <2d,linear,nomip>\n"
    "mov ft3.y, ft2.y\n"
    "tex ft6, ft3.xy, fs1 <2d,linear,nomip>\n"
    "sub ft7.x, fc14.x, ft2.x\n"
    "mul ft7.x, ft7.x, fc14.y\n"
    "sat ft7.x, ft7.x\n"
    "mul ft7.x, ft7.x, fc14.z\n"
    "mul ft7.y, ft2.x, fc13.w\n"
    "sat ft7.y, ft7.y\n"
    "sub ft7.z, fc8.x, ft7.y\n"
    "add ft7.z, ft7.z, fc7.x\n"
    "sat ft7.z, ft7.z\n"
    "sub ft4.x, fc7.x, ft6.w\n"
    "mul ft5, ft5, ft4.xxxx\n"
    "add ft5, ft5, ft6\n"
    "mul ft4.y, ft7.y, fc7.w\n"
    "add ft5, ft5, ft4.yyyy\n"
    "mul ft4.z, ft7.x, ft5.w\n"
    "sub ft4.w, fc7.x, ft4.z\n"
    "mul ft5, ft5, ft4.wwww\n"
    "add ft5, ft5, ft4.zzzz\n"
    "mul oc, ft5, ft7.zzzz",
    R"(#version 300 es
precision highp float;
uniform vec4 fc[64];
uniform sampler2D fs0;
uniform sampler2D fs1;
uniform sampler2D fs2;
in vec4 v0;
in vec3 v1;
out vec4 color;
void main() {
    float w1 = dot(fc[6].xyz, cos(v0.y * fc[4].xyz + fc[5].xyz));
    float w2 = dot(fc[11].xyz, cos(v0.y * fc[9].xyz + fc[10].xyz)) + fc[11].w;
    float s = v0.x + (fc[7].z - v0.z) * v0.w - fc[7].y;
    float a = s + w1;
    float b = a + w2;
    if (b < 0.0)
        discard;
    vec4 r = texture(fs2, v1.xy * fc[12].w + fc[13].xy);
    vec2 xy = v1.xy + (r.xy - fc[12].z) * fc[13].z;
    float n2 = (floor(xy.x) + floor(xy.y)) * fc[12].x;
    float u = (n2 - fract(n2)) * fc[12].y + fc[12].y;
    vec4 c1 = texture(fs0, vec2(u, b));
    vec4 c2 = texture(fs1, vec2(u, a));
    float f = clamp((fc[14].x - b) * fc[14].y, 0.0, 1.0) * fc[14].z;
    float d = clamp(b * fc[13].w, 0.0, 1.0);
    float g = clamp(fc[8].x - d + fc[7].x, 0.0, 1.0);
    vec4 c = c1 * (fc[7].x - c2.w) + c2;
    c += d * fc[7].w;
    float f2 = f * c.w;
    c = c * (fc[7].x - f2) + f2;
    color = c * g;
}
)");

namespace {

constexpr double Pi = 3.14159265358979323846;

// Records are recycled through this list, so a pointer kept after dispose may later show another
// cell's values.
kestrel::FreeList<LiquidCellData>& Pool() {
    return kestrel::FreeList<LiquidCellData>::Immortal();
}

// Fast start, soft landing: 0 gives 0, 0.5 gives 1 - 0.5^5 = 0.96875 and 1 gives exactly 1, so a
// finished rise leaves no remainder in the fill levels.
double EaseOutQuint(double x) {
    const double k = 1 - x;
    return 1 - k * k * k * k * k;
}

// Phases keep only their cosines: reduced modulo 2π, the sign of the dividend kept.
double Wrap(double phase) {
    // The shader works in 32-bit floats, where an ever larger phase would lose the small steps
    // between frames; 7 becomes about 0.717 and keeps its cosine.
    return std::fmod(phase, 2 * Pi);
}

// A texture that is absent or has no device texture yet counts as 0, the value render also uses to
// empty a slot.
int32_t TextureId(const std::shared_ptr<kestrel::TextureResource>& texture) {
    if (!texture || !texture->getTexture())
        return 0;
    return texture->getTexture()->texture_id();
}

// The corners on the edge side, as a mask of top-left 1, top-right 2, bottom-left 4,
// bottom-right 8.
uint32_t EdgeCorners(const Side& edge) {
    // Sides are told apart by address, so the edge has to be one of the shared Side objects: a
    // copy would fall through to the right-hand corners.
    if (&edge == &Side::Top)
        return 1 | 2;
    if (&edge == &Side::Bottom)
        return 4 | 8;
    if (&edge == &Side::Left)
        return 1 | 4;
    return 2 | 8;
}

// q along the surface: rows for a left or right edge (and a cell without one), columns for a
// top or bottom edge.
void WriteQ(LiquidCellData& cell, const Side* edge) {
    // With a top or bottom edge, column 3 runs from q 3 at its left corners to q 4 at its right
    // ones, and column 4 starts at 4. The waves depend on q alone, so neighbours meet without a
    // step in the line.
    if (edge && edge->offsetRow != 0) {
        cell.q1 = cell.q3 = cell.column;
        cell.q2 = cell.q4 = cell.column + 1;
    } else {
        cell.q1 = cell.q2 = cell.row;
        cell.q3 = cell.q4 = cell.row + 1;
    }
}

// p with `near` on the edge side's corners and `far` on the others.
void WriteP(LiquidCellData& cell, const Side& edge, double near, double far) {
    // Bits 1, 2, 4 and 8 stand for p1 to p4. A top edge with near 1 and far 2 has mask 3, so p1
    // and p2 become 1 while p3 and p4 become 2.
    const uint32_t corners = EdgeCorners(edge);
    cell.p1 = corners & 1 ? near : far;
    cell.p2 = corners & 2 ? near : far;
    cell.p3 = corners & 4 ? near : far;
    cell.p4 = corners & 8 ? near : far;
}

// At rest the body starts near p 0.86, and the waves move that by at most 0.131. A filled edge
// beginning at 1 is thus covered right to its border, and the visible line runs in the dry cell
// beyond, whose record spans 0 to 1.
void WriteFilledEdge(LiquidCellData& cell, const Side& edge) {
    WriteQ(cell, &edge);
    WriteP(cell, edge, 1, 2);
}

}  // namespace

LiquidCellData* LiquidCellData::Make(int32_t row, int32_t column) {
    // A recycled record may still carry its last cell's values, so it is overwritten whole; a
    // stale oldEdge, for instance, would send a later rise down the wrong branch.
    LiquidCellData* cell = Pool().Take();
    *cell = LiquidCellData();
    cell->row = row;
    cell->column = column;
    return cell;
}

// The owner has to drop its map entry as well, since the record can be handed out again from here
// on.
void LiquidCellData::dispose() {
    Pool().Give(this);
}

const kestrel::VertexDescriptor& LiquidRenderer::VertexLayout() {
    // Nine floats per vertex, with attributes starting at floats 0, 2 and 6. drawCell writes its
    // values in exactly this order and the vertex stage reads them as va0 to va2, so the three
    // places change together.
    static const kestrel::VertexDescriptor layout(
        9, {{0, 0, kestrel::RenderDevice::VBO_FORMAT_FLOAT2},
            {1, 2, kestrel::RenderDevice::VBO_FORMAT_FLOAT4},
            {2, 6, kestrel::RenderDevice::VBO_FORMAT_FLOAT3}});
    return layout;
}

LiquidRenderer::LiquidRenderer(GameField* field, double alpha, int32_t layer)
    : field_(field), liquidAlpha_(alpha) {
    setSortLayer(layer);
    initializeObjectView();
    VertexLayout();
}

// The map holds bare pointers, so destroying it alone would not give the records back to the pool.
LiquidRenderer::~LiquidRenderer() {
    reset();
}

double LiquidRenderer::cellSize() const {
    return field_ ? field_->constants.CellSize : GameConstants::DefaultCellSize;
}

void LiquidRenderer::initializeFromEngine() {
    if (field_ && field_->engine)
        initializeFromEngine(field_->engine->field());
}

// Records already in the map stay as they are, so reset comes before a change of engine. liquid_
// points into the level itself and is valid no longer than the level; without a level it is null
// and reached answers false everywhere.
void LiquidRenderer::initializeFromEngine(Field& engineField) {
    engineField_ = &engineField;
    manager_ = &engineField.liquidManager();
    const Level* level = engineField.engine().level();
    liquid_ = level ? &level->field.liquid : nullptr;
    // An advance of 1 means that no rise is running; the eased value is then 1 too.
    advance_ = 1;
    phase_ = 0;
    agitation_ = 0;
    highlight_ = 0.3;
}

// Advance, phase and agitation keep their values here; initializeFromEngine puts them back to
// rest. Until then createCell, getTargets and a rise return early on the null engine field.
void LiquidRenderer::reset() {
    for (auto& [key, cell] : cells_)
        cell->dispose();
    cells_.clear();
    // The engine may go with the reset; the next initializeFromEngine names the new one.
    engineField_ = nullptr;
    manager_ = nullptr;
    liquid_ = nullptr;
}

LiquidCellData* LiquidRenderer::find(int32_t row, int32_t column) const {
    // Callers pass neighbours of frame cells, which can lie outside the range the spiral index
    // covers, so the range is checked before the key is computed.
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        return nullptr;
    const auto it = cells_.find(kestrel::MathExt::NormalToSpiral(row, column));
    return it == cells_.end() ? nullptr : it->second;
}

const LiquidCellData* LiquidRenderer::record(int32_t row, int32_t column) const {
    return find(row, column);
}

bool LiquidRenderer::reached(int32_t row, int32_t column) const {
    // Compares the level design with the liquid's present height, not with the cell's water-logged
    // state: a cell of level 3 is not reached at height 2 and is at height 3. manager_ is read
    // only when liquid_ is set, and the two are set together.
    const LiquidCell* cell = liquid_ ? liquid_->findCell(row, column) : nullptr;
    return cell && cell->level <= manager_->getLiquidLevel(cell->type);
}

// Chooses the kind of record from the engine's present state alone, so the order in which cells
// are rebuilt does not matter. A dry cell that no neighbour flows into returns early and leaves
// the map untouched.
void LiquidRenderer::createCell(int32_t row, int32_t column) {
    if (!engineField_ || !kestrel::MathExt::IsInSpiralRange(row, column))
        return;
    const EngineCell* engineCell = engineField_->getAnyCell(row, column);
    if (!engineCell)
        return;
    const Side* edge = nullptr;
    bool filled = false;
    if (engineCell->isWaterlogged()) {
        // The cell lies on the front only if the next cell downstream is not reached; otherwise
        // edge stays null and the cell is interior.
        const Side& d = manager_->getLiquidDirection(row, column);
        filled = true;
        if (!reached(row + d.offsetRow, column + d.offsetColumn))
            edge = &d;
    } else {
        for (const Side* s : Side::PrimaryCW) {
            // The neighbour that would flow here in direction s lies one step against s: with a
            // row offset of 1, cell (4, 5) asks cell (3, 5). If several neighbours qualify, the
            // last in the PrimaryCW order decides.
            const int32_t r = row - s->offsetRow, c = column - s->offsetColumn;
            if (reached(r, c) && &manager_->getLiquidDirection(r, c) == s)
                edge = s;
        }
        if (!edge)
            return;
    }
    // An existing record is refilled in place instead of replaced. The pointers a rise has
    // collected therefore stay valid, and oldEdge, which is not written here, survives the
    // rebuild.
    const int32_t key = kestrel::MathExt::NormalToSpiral(row, column);
    LiquidCellData*& cell = cells_[key];
    if (!cell)
        cell = LiquidCellData::Make(row, column);
    // Along a flow the levels join up: interior 2, filled edge 2 down to 1, dry edge 1 down to 0.
    // Equal values on a shared border keep the depth free of jumps.
    WriteQ(*cell, edge);
    if (!edge)
        cell->p1 = cell->p2 = cell->p3 = cell->p4 = 2;
    else if (filled)
        WriteP(*cell, *edge, 1, 2);
    else
        WriteP(*cell, *edge, 0, 1);
    // With d2 at 0 the shader ignores the advance, so a rebuilt record stands at its final height
    // at once, even when an earlier rise was still running.
    cell->d1 = 0;
    cell->d2 = 0;
    cell->edge = edge;
    cell->filled = filled;
}

void LiquidRenderer::onCellLoaded(int32_t row, int32_t column) {
    createCell(row, column);
}

void LiquidRenderer::onCellUnloaded(int32_t row, int32_t column) {
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        return;
    const auto it = cells_.find(kestrel::MathExt::NormalToSpiral(row, column));
    if (it == cells_.end())
        return;
    // Disposing needs the pointer that the map entry holds, so it comes before the erase.
    it->second->dispose();
    cells_.erase(it);
}

// Expects the engine to hold the new state already, because createCell reads it. The work runs in
// passes over the whole frame, since a cell's part in the rise depends on the rebuilt records of
// its neighbours.
void LiquidRenderer::onLiquidIncreases(int32_t liquidID, int32_t curLevel, int32_t nextLevel) {
    if (!engineField_)
        return;
    const FieldFrame& frame = engineField_->activeFrame;
    if (frame.isEmpty())
        return;
    // 1. The old edge cells, then every cell rebuilt.
    for (int32_t row = frame.minRow; row <= frame.maxRow; ++row) {
        for (int32_t column = frame.minColumn; column <= frame.maxColumn; ++column) {
            if (LiquidCellData* cell = find(row, column); cell && cell->filled && cell->edge) {
                // Saved before createCell overwrites edge; the second pass needs it to recognise a
                // former front that has become interior.
                cell->oldEdge = cell->edge;
                oldEdges_.emplace_back(cell, cell->edge);
            }
            createCell(row, column);
        }
    }
    // New means above the old height and up to the new one: a rise from 2 to 4 takes levels 3 and
    // 4 of this liquid, not 2.
    const auto isNewLiquid = [&](int32_t row, int32_t column) {
        const LiquidCell* liquid = liquid_ ? liquid_->findCell(row, column) : nullptr;
        return liquid && liquid->type == liquidID && curLevel < liquid->level &&
               liquid->level <= nextLevel;
    };
    // 2. The cells taking part: lowered by one, to rise with the advance.
    for (int32_t row = frame.minRow; row <= frame.maxRow; ++row) {
        for (int32_t column = frame.minColumn; column <= frame.maxColumn; ++column) {
            LiquidCellData* cell = find(row, column);
            if (!cell)
                continue;
            const Side* edge = cell->edge;
            // A dry edge takes part when the cell feeding it, one step against the flow, has just
            // filled.
            const bool newEdge = !cell->filled && edge &&
                                 isNewLiquid(row - edge->offsetRow, column - edge->offsetColumn);
            if (isNewLiquid(row, column) || newEdge) {
                // A newly filled interior cell stays at p 2; the third pass handles those directly
                // behind a front.
                if (!edge)
                    continue;
                // The shader adds E × d2, so lowering by 1 with d2 = 1 ends at the resting height.
                // A new filled edge starts at 0 to 1, the look of the dry edge, and ends at 1 to
                // 2; a new dry edge starts at -1 to 0, which lies below the surface threshold and
                // is not drawn.
                cell->p1 -= 1;
                cell->p2 -= 1;
                cell->p3 -= 1;
                cell->p4 -= 1;
                cell->d2 = 1;
                if (cell->filled)
                    if (LiquidCellData* behind =
                            find(row - edge->offsetRow, column - edge->offsetColumn))
                        newEdges_.emplace_back(behind, edge);
            } else if (cell->filled && !edge && cell->oldEdge) {
                // A former front with no engine cell beyond it has no new front to follow. It
                // starts from its old look, 1 to 2, and rises to 2 to 3, so its surface line
                // slides out over the border instead of vanishing at once.
                const Side& e = *cell->oldEdge;
                if (engineField_->getAnyCell(row + e.offsetRow, column + e.offsetColumn))
                    continue;
                WriteFilledEdge(*cell, e);
                cell->edge = nullptr;
                cell->d2 = 1;
            }
        }
    }
    // 3. The cells behind a new front take the look of a filled edge, to fill up.
    for (auto& [cell, side] : newEdges_) {
        // The cell behind goes from 1 to 2 up to 2 to 3 while its front goes from 0 to 1 up to 1
        // to 2, so both agree on their border throughout. Setting edge also makes the first front
        // win when two share the same cell behind them.
        if (cell->filled && !cell->edge) {
            WriteFilledEdge(*cell, *side);
            cell->edge = side;
            cell->d2 = 1;
        }
    }
    // 4.
    for (auto& [cell, side] : oldEdges_)
        cell->oldEdge = nullptr;
    // The lists hold bare record pointers, so they are emptied before an unload could recycle one
    // of those records.
    oldEdges_.clear();
    newEdges_.clear();
    // Restarts the eased rise for the records with d2 = 1; the others do not read it.
    advance_ = 0;
}

std::vector<LiquidTarget> LiquidRenderer::getTargets(bool allowFilled) {
    std::vector<LiquidTarget> targets;
    if (!engineField_ || engineField_->activeFrame.isEmpty())
        return targets;
    const FieldFrame& frame = engineField_->activeFrame;
    const double size = cellSize();
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    for (int32_t row = frame.minRow; row <= frame.maxRow; ++row) {
        for (int32_t column = frame.minColumn; column <= frame.maxColumn; ++column) {
            const LiquidCellData* cell = find(row, column);
            if (!cell || !cell->edge || (cell->filled && !allowFilled))
                continue;
            const Side& edge = *cell->edge;
            // a moves the point from the cell's centre up to half a cell toward the edge, b up to
            // 0.225 along it. For cell row 2, column 3, a side with column offset 1, a = 0.4 and b
            // = 0.1, the point is x = 3.4 and y = 2.1 cell sizes.
            const double a = random.uniform() * 0.5;
            const double b = (random.uniform() - 0.5) * 0.9 * 0.5;
            targets.push_back(LiquidTarget::Make(
                (column + edge.offsetColumn * a + edge.offsetRow * b) * size,
                (row + edge.offsetRow * a + edge.offsetColumn * b) * size, edge));
        }
    }
    // The second call passes true and so cannot recurse again.
    if (targets.empty() && !allowFilled)
        return getTargets(true);
    return targets;
}

void LiquidRenderer::update(double dt) {
    // Written as a negation so that NaN is turned away along with zero and negative times; dt is a
    // divisor below.
    if (!(dt > 0))
        return;
    // Taken before advance_ moves, since the speed is the eased distance covered in this frame. At
    // the start of a rise a frame of 1/60 s covers about 0.041, which gives 0.4 × 0.041 × 2 × 60 =
    // 1.97, capped to 1.
    const double previous = EaseOutQuint(advance_);
    advance_ = std::clamp(advance_ + dt / ADVANCE_TIME, 0.0, 1.0);
    const double speed = std::min(1.0, 0.4 * (EaseOutQuint(advance_) - previous) * 2 / dt);
    if (dt != decayTime_) {
        decayTime_ = dt;
        // Powers of the frame time make the decay independent of the frame rate: two steps of 0.5
        // s multiply to the same 0.2 as one step of 1 s.
        riseDecay_ = std::pow(0.05, dt);
        calmDecay_ = std::pow(0.2, dt);
    }
    agitation_ = speed * (1 - riseDecay_) + agitation_ * calmDecay_;
    // Agitation slows the drift of the waves: at 1 the phase runs at 0.4 of its normal speed.
    phase_ += dt * (1 - AGITATION_MOVE * agitation_);
    highlight_ = 0.3;
}

// Each row fills one register, beginning at 4, so the row order is a contract with the shader text
// and with the counter in render.
LiquidRenderer::Constants LiquidRenderer::fragmentConstants() const {
    const double P = phase_, A = agitation_, E = EaseOutQuint(advance_), alpha = liquidAlpha_;
    // With AGITATION_FREQ at 0 the wave numbers are whole multiples of π/2, so the line repeats
    // every 4 cells along q.
    const double k = Pi / 2 * (1 + AGITATION_FREQ * A);
    const double m = 0.05 * (1 + AGITATION_AMP * A);
    // Needs a non-negative agitation, which holds because the advance does not run backwards
    // during a rise. The root is the foam's depth: at rest it is 0 and the foam vanishes, and the
    // floor of 0.25 keeps its divisor above zero.
    const double root = std::sqrt(A);
    return {{
        {3 * k, 5 * k, 4 * k, 0},
        {Wrap(0.7 * P), Wrap(2 * P), Wrap(-3 * P), 0},
        {0.42 * m, 0.2 * m, 0.5 * m, 0},
        {1, 1.24 + AGITATION_OFFSET / 2 * A - 0.22, E, highlight_},
        {alpha, alpha, alpha, alpha},
        {2 * k, 4 * k, k, 0},
        {Wrap(0.5 * P), Wrap(0.8 * P), Wrap(-P), 0},
        {0.4 * m, 0.6 * m, 0.5 * m, 0.16 + 0.35 * A},
        {2, 0.25, 0.5, 0.23},
        {0.018 * P, 0.031 * P, 0.15, 2},
        {root, 2 / std::max(0.25, root), 0.7 * root, 0},
    }};
}

void LiquidRenderer::drawCell(kestrel::Render2D& render, const LiquidCellData& cell) const {
    // Positions are centred on column × size and row × size, while the checker coordinates run
    // from the index to the index plus one, so that their floor gives the cell's own numbers
    // across the quad.
    const double size = cellSize();
    const double left = (cell.column - 0.5) * size, right = (cell.column + 0.5) * size;
    const double top = (cell.row - 0.5) * size, bottom = (cell.row + 0.5) * size;
    const double checker = (std::abs(cell.row) + std::abs(cell.column)) % 2 == 0 ? 0.75 : 0.25;
    const double c0 = cell.column, c1 = cell.column + 1.0, r0 = cell.row, r1 = cell.row + 1.0;
    const int32_t k = render.beginPolygon(4, 2);
    render.addPosition(left, top);
    render.add_ffff(cell.p1, cell.q1, cell.d1, cell.d2);
    render.add_fff(c0, r0, checker);
    render.addPosition(right, top);
    render.add_ffff(cell.p2, cell.q2, cell.d1, cell.d2);
    render.add_fff(c1, r0, checker);
    render.addPosition(left, bottom);
    render.add_ffff(cell.p3, cell.q3, cell.d1, cell.d2);
    render.add_fff(c0, r1, checker);
    render.addPosition(right, bottom);
    render.add_ffff(cell.p4, cell.q4, cell.d1, cell.d2);
    render.add_fff(c1, r1, checker);
    render.addTriangle(k, k + 1, k + 2);
    render.addTriangle(k + 1, k + 2, k + 3);
}

void LiquidRenderer::render(GameField* field, kestrel::Render2D& render) {
    if (!visible() || cells_.empty())
        return;
    // The field passed in goes before the one given at construction, and either of them replaces
    // the sources from setDrawSources.
    GameField* owner = field ? field : field_;
    const kestrel::RenderProgram* liquidProgram = program_;
    std::array<int32_t, 3> textures = textures_;
    if (owner) {
        GameFieldResources& resources = owner->resources;
        liquidProgram = resources.liquidProgram.get();
        textures = {TextureId(resources.liquidGradient1), TextureId(resources.liquidGradient2),
                    TextureId(resources.liquidRefraction)};
    }
    if (!liquidProgram)
        return;
    kestrel::RenderDevice& device = render.device();
    // 1. The clip's stencil pass runs with the 2D renderer's own program and layout.
    render.validate_clipping();
    // 2.
    const kestrel::VertexDescriptor* layout =
        device.streaming.set_vertex_descriptor(&VertexLayout());
    // The setters for layout, program and sampler return the previous state, which is kept to be
    // put back after the draw.
    const int32_t program = device.set_program(liquidProgram->program_id());
    for (int32_t slot = 0; slot < 3; ++slot)
        device.set_texture(slot, textures[static_cast<size_t>(slot)]);
    // 3. Premultiplied alpha, the 2D renderer's own blend: left so.
    device.set_blend(kestrel::RenderDevice::BLEND_ONE,
                     kestrel::RenderDevice::BLEND_ONE_MINUS_SRC_ALPHA);
    // 4.
    const int32_t sampler0 = device.set_sampler_state(
        0, kestrel::RenderDevice::WRAP_REPEAT_U_CLAMP_V, kestrel::RenderDevice::FILTER_LINEAR,
        kestrel::RenderDevice::MIPFILTER_NONE);
    // Both gradients repeat along u because u grows with the cell: row 2, column 3 gives 5 × 0.5 +
    // 0.25 = 2.75, read as 0.75. They clamp along v, so depths beyond 1 keep the gradient's last
    // colour.
    const int32_t sampler1 = device.set_sampler_state(
        1, kestrel::RenderDevice::WRAP_REPEAT_U_CLAMP_V, kestrel::RenderDevice::FILTER_LINEAR,
        kestrel::RenderDevice::MIPFILTER_NONE);
    // The refraction texture repeats both ways, since its offset grows with the phase without
    // being wrapped.
    const int32_t sampler2 = device.set_sampler_state(2, kestrel::RenderDevice::WRAP_REPEAT,
                                                      kestrel::RenderDevice::FILTER_LINEAR,
                                                      kestrel::RenderDevice::MIPFILTER_NONE);
    // 5.
    int32_t index = 4;
    for (const auto& c : fragmentConstants())
        device.set_fragment_constant(index++, c[0], c[1], c[2], c[3]);
    // 6.
    for (const auto& [key, cell] : cells_)
        drawCell(render, *cell);
    // 7.
    for (int32_t slot = 0; slot < 3; ++slot)
        device.set_texture(slot, 0);
    // The 2D renderer goes on drawing after this with its own samplers, layout and program, so
    // what was changed is put back.
    device.restore_sampler_state(0, sampler0);
    device.restore_sampler_state(1, sampler1);
    device.restore_sampler_state(2, sampler2);
    device.streaming.set_vertex_descriptor(layout);
    device.set_program(program);
}

}  // namespace match3
