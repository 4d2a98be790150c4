#pragma once
// A field view over the board store's resources on the recording GPU context, with a board
// built straight into an engine field and a level, and frames drawn through the scene's
// renderer whose GPU commands are read back.

#include <algorithm>
#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/background/FieldBackground.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "render/Bitmap.h"
#include "render/RenderDevice.h"
#include "support/FieldHarness.h"

namespace match3::testsupport {

class FieldViewRig {
public:
    explicit FieldViewRig(FieldHarness::Gpu gpu = FieldHarness::Gpu::Headless) : harness(gpu) {
        harness.start();
        view = kestrel::DisplayObject::Make<GameFieldView>(device(), harness.field());
        view->initialize(harness.field().viewContainer);
    }
    ~FieldViewRig() {
        if (!view->disposed())
            view->dispose();
    }

    kestrel::RenderDevice& device() { return harness.context().render_device(); }
    kestrel::platform::RecordingGpuContext& gpu() { return *harness.host().render().context(); }
    FieldBackground& background() { return view->fieldBackground(); }

    // A cell of the type in the engine field and the level (the direction only in the level).
    void cell(int32_t row, int32_t column, const CellType& type, const Side* direction = nullptr) {
        EngineCell* made = engine.field().getAnyCell(row, column);
        if (made == nullptr)
            made = engine.field().makeCell(row, column);
        made->type = &type;
        Cell& record = level.field.cells.getCell(row, column);
        record.type = &type;
        record.direction = direction;
    }
    // Normal cells over the rectangle where there is none yet; the rectangle becomes the
    // loaded frame and the layout is rebuilt.
    void board(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
        for (int32_t r = minRow; r <= maxRow; ++r) {
            for (int32_t c = minColumn; c <= maxColumn; ++c) {
                if (engine.field().getAnyCell(r, c) == nullptr)
                    cell(r, c, CellType::Normal);
            }
        }
        FieldFrame frame;
        frame.setFrom(minRow, minColumn, maxRow, maxColumn);
        harness.field().window.setLoadedFrame(frame);
        view->layoutRender().rebuild(&engine.field(), &level);
    }

    // One frame of the view (prerender, then drawing) on the widget's size; the GPU commands.
    std::vector<std::string> frame() {
        gpu().take();
        drawFrame();
        device().present();
        return gpu().take();
    }
    // The same over an opaque black clear, read back (EGL).
    kestrel::Bitmap picture() {
        drawFrame();
        return device().present_for_screenshot();
    }

    void drawFrame() {
        kestrel::Render2D& render = harness.scene().renderer();
        device().begin();
        device().clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
        EXPECT_TRUE(render.begin());
        render.setOrtho2D(0, 0, std::max(1.0, view->widgetWidth()),
                          std::max(1.0, view->widgetHeight()));
        view->prerender(render);
        render.render(screen ? screen.get() : view.get());
        render.end();
    }

    static size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
    }

    FieldHarness harness;
    Match3Engine engine;
    Level level;
    kestrel::DisplayRef<GameFieldView> view;
    // When set, frames draw this node (a screen holding the view) instead of the view alone.
    kestrel::DisplayObjectRef screen;
};

}  // namespace match3::testsupport
