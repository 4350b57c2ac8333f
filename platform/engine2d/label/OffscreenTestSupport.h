// Fixture of the offscreen pixel tests of labels and widgets: a 360 x 640
// offscreen GL view (half the design size) with the engine on it, pixel
// probes in design coordinates, and a screenshot for review. Skips when no
// OpenGL ES 2 context can be made.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine2d/base/FileUtils.h"
#include "engine2d/base/Image.h"
#include "engine2d/gl/GlDevice.h"
#include "engine2d/scene/Director.h"
#include "engine2d/sdl/SdlGLView.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Mesa and SDL keep allocations of the GL driver they unload again; the
// headless tests cover the engine's own objects for leaks.
#define E2D_WIDGET_LSAN_DISABLE() __lsan_disable()
#define E2D_WIDGET_LSAN_ENABLE() __lsan_enable()
#else
#define E2D_WIDGET_LSAN_DISABLE()
#define E2D_WIDGET_LSAN_ENABLE()
#endif

namespace e2d::testing {

class OffscreenTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        E2D_WIDGET_LSAN_DISABLE();
        sdl::WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        view_ = sdl::SdlGLView::create(options);
        if (view_ == nullptr) GTEST_SKIP() << "no OpenGL ES 2 context on this machine";
        view_->retain();
        view_->setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
        Director::getInstance().setOpenGLView(view_);
        Director::getInstance().setRenderDevice(&view_->device());
    }
    void TearDown() override {
        Director::destroyInstance();
        FileUtils::destroyInstance();
        AutoreleasePool::drain();
        if (view_ != nullptr) view_->release();
        E2D_WIDGET_LSAN_ENABLE();
    }
    // Draws one frame and reads it back; also saves it under the temp folder.
    bool capture(const std::string& name) {
        Director::getInstance().step(1.0f / 60.0f);
        if (!Director::getInstance().captureScreen(image_)) return false;
        const auto path = std::filesystem::temp_directory_path() / (name + ".png");
        return savePng(image_, path.string());
    }
    // The pixel under a design-space point of the captured frame.
    const std::uint8_t* at(float x, float y) const {
        int px = static_cast<int>(x * 0.5f);
        int py = static_cast<int>((1280.0f - y) * 0.5f);
        px = px < 0 ? 0 : (px >= image_.width ? image_.width - 1 : px);
        py = py < 0 ? 0 : (py >= image_.height ? image_.height - 1 : py);
        return &image_.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(image_.width) +
                             static_cast<std::size_t>(px)) *
                            4];
    }
    // Pixels in a design-space rectangle whose red channel exceeds 128.
    int brightPixels(const Rect& r) const {
        int count = 0;
        for (float y = r.getMinY(); y < r.getMaxY(); y += 2.0f) {
            for (float x = r.getMinX(); x < r.getMaxX(); x += 2.0f) count += at(x, y)[0] > 128;
        }
        return count;
    }

    sdl::SdlGLView* view_ = nullptr;
    Image image_;
};

}  // namespace e2d::testing
