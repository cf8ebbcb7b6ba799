// One software-rendered 1920x1080 frame of 2,000 sprites and 200 text labels.
//   BM_SoftwareFrame          the engine's frame (sprites, labels, sprite size in pixels);
//                             0/0: the clear alone; 2,000 sprites of 2 px: next to no pixels,
//                             so mostly the engine's own work a sprite beside the clear
//   BM_SdlBlitFloor           SDL's own blending blit of the same 2,000 pictures
//   BM_FrameVersusBlit        the engine's frame of 2,000 sprites against SDL blitting the
//                             same sprites (the same pictures, rectangles and order) onto the
//                             same target surface, in one run, taking turns. "ratio": the
//                             median of engine / SDL's bare blits, which do not clear (aim: at
//                             most 1.1); "ratio_to_frame": the same against SDL's own frame,
//                             SDL_FillRect of the whole target first, then the blits (the
//                             engine's frame clears once too)
//   BM_Labels                 200 labels, unchanged (drawn from cached textures) or with a
//                             new text every frame (each one rasterised again)
//   BM_LabelsVersusBlit       the unchanged labels against SDL's blit of the same text
//                             pictures onto a target of its own, after an SDL_FillRect, in one
//                             run; "ratio" is the median of engine / SDL
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

using namespace engine;
using namespace engine::render;

// A square picture with a soft round edge, so blending is exercised.
std::shared_ptr<Sprite> Picture(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    platform::RgbaImage img;
    img.width = img.height = size;
    const float half = float(size) / 2, edge = half - 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
            float d = std::sqrt(dx * dx + dy * dy);
            auto a = static_cast<std::uint8_t>(d < edge ? 255 : d > half ? 0 : (half - d) / 4 * 255);
            img.pixels.insert(img.pixels.end(), {r, g, b, a});
        }
    return Sprite::FromPixels(std::move(img), 100);
}

struct Scene {
    World world;
    std::vector<TextMesh*> labels;
    std::vector<SpriteRenderer*> sprites;  // in the order made
};

void Build(Scene& scene, int sprites, int labels, int px) {
    World& world = scene.world;
    (void)world;
    auto* camGo = GameObject::Create("cam");
    camGo->set_tag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->orthographicSize = 5.4f;
    std::shared_ptr<Sprite> pics[3] = {Picture(px, 230, 80, 60), Picture(px, 60, 160, 90), Picture(px, 70, 110, 220)};
    Random::InitState(7);
    for (int i = 0; i < sprites; ++i) {
        auto* go = GameObject::Create("s");
        go->transform().SetPosition({Random::Range(-9.6f, 9.6f), Random::Range(-5.4f, 5.4f), 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = pics[i % 3];
        r->sortingOrder = i % 7;
        scene.sprites.push_back(r);
    }
    for (int i = 0; i < labels; ++i) {
        auto* go = GameObject::Create("t");
        go->transform().SetPosition({-9 + float(i % 10) * 1.9f, 5 - float(i / 10) * 0.5f, 0});
        auto* t = go->AddComponent<TextMesh>();
        t->text = "Label " + std::to_string(i);
        t->fontSize = 30;
        t->sortingOrder = 10;
        scene.labels.push_back(t);
    }
    scene.world.Step(1.0 / 60);
}

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(surface);
    Target() { SDL_RenderSetLogicalSize(sw, RenderSystem::kScreenWidth, RenderSystem::kScreenHeight); }
    ~Target() {
        SDL_DestroyRenderer(sw);
        SDL_FreeSurface(surface);
    }
};

void Frame(Scene& scene, SDL_Renderer* sw, RenderDevice& device) {
    scene.world.GetSubsystem<RenderSystem>().DrawScene(device);  // clears the target too
    SDL_RenderFlush(sw);
    device.EndFrame();
}

// Arguments: sprites, labels, sprite size in screen pixels (one world unit is 100 pixels).
void BM_SoftwareFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    Build(scene, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    Target target;
    {
        RenderDevice device(target.sw, RenderDevice::Batching::Auto, target.surface);
        for (auto _ : state) Frame(scene, target.sw, device);
    }
}

// Arguments: labels changing every frame (1) or not (0).
void BM_Labels(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    Build(scene, 0, 200, 64);
    Target target;
    const bool changing = state.range(0) != 0;
    std::int64_t frame = 0;
    {
        RenderDevice device(target.sw, RenderDevice::Batching::Auto, target.surface);
        for (auto _ : state) {
            if (changing) {
                ++frame;
                for (size_t i = 0; i < scene.labels.size(); ++i)
                    scene.labels[i]->text = "Label " + std::to_string(i) + " " + std::to_string(frame % 1000);
            }
            Frame(scene, target.sw, device);
        }
    }
    state.counters["us_per_label"] = benchmark::Counter(200, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Labels)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 200 unchanged labels against SDL clearing a target and blitting the same 200 text
// pictures (rasterised once, in the target's format) where the engine puts them, taking
// turns; "ratio" is the median of engine / SDL over rounds. What an unchanged label costs
// beyond the blit of its pixels.
void BM_LabelsVersusBlit(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    Build(scene, 0, 200, 64);
    Target target;
    SDL_Surface* floorTarget = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<SDL_Surface*> pictures;
    std::vector<SDL_Rect> at;
    const Camera* camera = Camera::main();
    for (TextMesh* label : scene.labels) {
        TextSpec spec;
        spec.text = label->text;
        spec.pixelSize = 30;
        SDL_Surface* rgba = FontLibrary::Get().Rasterise(spec);
        if (!rgba) continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rgba);
        if (!argb) continue;
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
        const Vector2 p = camera->WorldToDrawPoint(label->transform().position());
        pictures.push_back(argb);
        at.push_back({int(std::lround(p.x)), int(std::lround(p.y)), argb->w, argb->h});
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    double engineSeconds = 0, sdlSeconds = 0;
    {
        RenderDevice device(target.sw, RenderDevice::Batching::Auto, target.surface);
        Frame(scene, target.sw, device);  // textures made
        std::int64_t round = 0;
        for (auto _ : state) {
            double took[2] = {};
            for (int slot = 0; slot < 2; ++slot) {
                const int which = int((round + slot) % 2);
                auto t0 = Clock::now();
                if (which == 0) {
                    Frame(scene, target.sw, device);
                } else {
                    SDL_FillRect(floorTarget, nullptr, SDL_MapRGBA(floorTarget->format, 0, 0, 0, 255));
                    for (size_t i = 0; i < pictures.size(); ++i) {
                        SDL_Rect r = at[i];
                        SDL_BlitSurface(pictures[i], nullptr, floorTarget, &r);
                    }
                }
                took[which] = std::chrono::duration<double>(Clock::now() - t0).count();
            }
            ++round;
            ratios.push_back(took[0] / took[1]);
            engineSeconds += took[0];
            sdlSeconds += took[1];
        }
    }
    for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
    SDL_FreeSurface(floorTarget);
    std::sort(ratios.begin(), ratios.end());
    const double rounds = double(ratios.size());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["engine_us_per_label"] = engineSeconds * 1e6 / rounds / 200;
    state.counters["sdl_us_per_label"] = sdlSeconds * 1e6 / rounds / 200;
}
BENCHMARK(BM_LabelsVersusBlit)->Unit(benchmark::kMillisecond)->MinTime(2);

// SDL's own drawing of the engine's sprites: the same three pictures (in the target's
// format, blending) at the same whole-pixel rectangles, in the order the engine draws them
// (by sorting order), onto a surface the caller gives.
struct Floor {
    std::vector<SDL_Surface*> pictures;
    std::vector<std::pair<int, SDL_Rect>> draws;  // picture, rectangle
    Floor(Scene& scene, int px) {
        const Camera* camera = Camera::main();
        std::vector<std::pair<const SpriteRenderer*, int>> sprites;
        for (const SpriteRenderer* r : scene.sprites) {
            const SpriteImage* image = r->sprite->image.get();
            int index = -1;
            for (size_t i = 0; i < pictures.size(); ++i)
                if (pictureOf[i] == image) index = int(i);
            if (index < 0) {
                const auto& rgba = image->pixels();
                SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, rgba.width, rgba.height, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_ConvertPixels(rgba.width, rgba.height, SDL_PIXELFORMAT_RGBA32, rgba.pixels.data(), rgba.width * 4,
                                  SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch);
                SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
                index = int(pictures.size());
                pictures.push_back(argb);
                pictureOf.push_back(image);
            }
            sprites.emplace_back(r, index);
        }
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](const auto& a, const auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
        for (const auto& [r, index] : sprites) {
            const Vector2 p = camera->WorldToDrawPoint(r->transform().position());
            draws.push_back({index, {int(std::lround(p.x - float(px) / 2)), int(std::lround(p.y - float(px) / 2)), px, px}});
        }
    }
    ~Floor() {
        for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
    }
    // clear: SDL_FillRect of the whole target in the camera's background first, as a frame must.
    void Blit(SDL_Surface* target, bool clear, Color background) {
        if (clear)
            SDL_FillRect(target, nullptr,
                         SDL_MapRGBA(target->format, Uint8(std::lround(background.r * 255)), Uint8(std::lround(background.g * 255)),
                                     Uint8(std::lround(background.b * 255)), 255));
        for (auto [index, rect] : draws) SDL_BlitSurface(pictures[size_t(index)], nullptr, target, &rect);
    }

private:
    std::vector<const SpriteImage*> pictureOf;
};

// Arguments: sprite size. The engine draws the 2,000 sprites (no labels); SDL draws the same
// sprites onto the same target surface, without a clear (bare blits) and after one
// (SDL's own frame).
void BM_FrameVersusBlit(benchmark::State& state) {
    Log::SetEcho(false);
    const int px = static_cast<int>(state.range(0));
    Scene scene;
    Build(scene, 2000, 0, px);
    Target target;
    Floor floor(scene, px);
    const Color background = Camera::main()->backgroundColor;
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios, frameRatios;
    double engineSeconds = 0, sdlSeconds = 0, sdlFrameSeconds = 0;
    {
        RenderDevice device(target.sw, RenderDevice::Batching::Auto, target.surface);
        Frame(scene, target.sw, device);  // textures made
        std::int64_t round = 0;
        for (auto _ : state) {
            // The three take turns at going first, second and third.
            double took[3] = {};
            for (int slot = 0; slot < 3; ++slot) {
                const int which = int((round + slot) % 3);
                auto t0 = Clock::now();
                if (which == 0) Frame(scene, target.sw, device);
                else floor.Blit(target.surface, which == 2, background);
                took[which] = std::chrono::duration<double>(Clock::now() - t0).count();
            }
            ++round;
            ratios.push_back(took[0] / took[1]);
            frameRatios.push_back(took[0] / took[2]);
            engineSeconds += took[0];
            sdlSeconds += took[1];
            sdlFrameSeconds += took[2];
        }
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const double rounds = double(ratios.size());
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_to_frame"] = median(frameRatios);
    state.counters["engine_ms"] = engineSeconds * 1e3 / rounds;
    state.counters["sdl_ms"] = sdlSeconds * 1e3 / rounds;
    state.counters["sdl_frame_ms"] = sdlFrameSeconds * 1e3 / rounds;
}
BENCHMARK(BM_FrameVersusBlit)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(3);

// The floor under the frame above: SDL's own blending blit of the same 2,000 pictures
// straight onto a 1920x1080 surface, with no engine work at all.
void BM_SdlBlitFloor(benchmark::State& state) {
    const int px = static_cast<int>(state.range(0));
    auto pic = Picture(px, 230, 80, 60);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, px, px, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_ConvertPixels(px, px, SDL_PIXELFORMAT_RGBA32, pic->image->pixels().pixels.data(), px * 4, SDL_PIXELFORMAT_ARGB8888,
                      src->pixels, src->pitch);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    Random::InitState(7);
    std::vector<SDL_Rect> at;
    for (int i = 0; i < 2000; ++i) at.push_back({int(Random::Range(0.f, 1920.f)) - px / 2, int(Random::Range(0.f, 1080.f)) - px / 2, px, px});
    for (auto _ : state)
        for (SDL_Rect r : at) SDL_BlitSurface(src, nullptr, target, &r);
    SDL_FreeSurface(src);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SdlBlitFloor)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SoftwareFrame)->Args({2000, 200, 64})->Args({2000, 200, 48})->Args({2000, 200, 32})->Args({2000, 0, 64})->Args({0, 200, 64})->Args({0, 0, 64})->Args({2000, 0, 2})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
