/*
 * Tests the SDL window through the engine: its size and title, resizing with the renderer
 * following, and how SDL window and key events become engine window events. The fixture registers
 * a handler that copies each window event. deliver() clears those copies, dispatches pending
 * events and returns what arrived, so each check sees only the events posted since the previous
 * deliver. A minimal scene node draws one textured quad, to show how a resized window displays a
 * camera's design area. The handler is removed in TearDown before the base fixture tears down.
 */
#include "support/GLFixture.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/events/EventHandler.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/gl/RendererGL.h"
#include "tessel/window/sdl/WindowSDL.h"

using namespace tessel;
using namespace tessel::video;
using testing_support::near;

namespace
{
const Color RED{255, 0, 0};
const Color CLEAR{0, 0, 0, 255};

// The smallest drawable: one quad through the per-draw protocol.
class QuadNode : public scene::Node
{
public:
    // The mesh, shader and texture are set by the test before the scene draws.
    std::shared_ptr<MeshBuffer> mesh;
    std::shared_ptr<Shader> shader;
    std::shared_ptr<Texture> texture;

    // Draws nothing when the node is not in a layer. Otherwise it binds the texture to unit 0 and
    // the shader, then uploads the camera's view-projection times the node transform as the matrix
    // at constant offset 0. Then it draws the mesh as a triangle list.
    void drawSelf() override
    {
        Node::drawSelf();
        const auto layer = getLayer();
        if (!layer)
            return;
        auto& renderer = *theEngine().getRenderer();
        renderer.bindTexture(texture, 0);
        renderer.bindShader(shader);
        shader->setVertexShaderConstant(
            0, std::vector<Matrix4>{layer->getCamera()->getViewProjection() * getTransform()});
        renderer.drawMesh(mesh, 0, DrawMode::TRIANGLE_LIST);
    }
};

class WindowSDLTest : public testing_support::GLFixture
{
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // Copies every window event and returns true.
        handler->windowHandler = [this](const std::shared_ptr<WindowEvent>& event, const Sender&)
        {
            windowEvents.push_back(*event);
            return true;
        };
        theEngine().getEventDispatcher()->addEventHandler(handler);
    }

    void TearDown() override
    {
        // Unregistered before the base teardown, so no handler that points into this fixture stays
        // with the dispatcher.
        theEngine().getEventDispatcher()->removeEventHandler(handler);
        GLFixture::TearDown();
    }

    // The static_cast relies on the engine's window being a WindowSDL.
    WindowSDL& window() { return static_cast<WindowSDL&>(*theEngine().getWindow()); }

    std::vector<WindowEvent> deliver()
    {
        windowEvents.clear();
        theEngine().getEventDispatcher()->dispatchEvents();
        return windowEvents;
    }

    std::shared_ptr<EventHandler> handler = std::make_shared<EventHandler>();
    std::vector<WindowEvent> windowEvents;
};
} // namespace

TEST_F(WindowSDLTest, OpensTheAskedSizeAndTitle)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window().getNativeWindow(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_STREQ(SDL_GetWindowTitle(window().getNativeWindow()), "Grimvale tests");
    window().setTitle("Grimvale");
    EXPECT_STREQ(SDL_GetWindowTitle(window().getNativeWindow()), "Grimvale");
    // The rename posts exactly one WINDOW_RETITLED event.
    const auto events = deliver();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].type, WINDOW_RETITLED);
}

TEST_F(WindowSDLTest, AResizeKeepsTheWholeDesignAreaShown)
{
    auto scene = std::make_shared<scene::Scene>();
    auto layer = scene::Layer::create();
    layer->getCamera()->setScaleMode(scene::ScaleMode::SHOW_ALL);
    layer->getCamera()->setDesignSize(Size2(1024.0F, 768.0F));
    auto node = std::make_shared<QuadNode>();
    node->mesh = quad(1024.0F, 768.0F, RED);
    const std::vector<uint8_t> white = {255, 255, 255, 255};
    node->texture = renderer().loadTextureFromData(white.data(), Size2(1.0F, 1.0F), false, false);
    node->shader = cachedShader(PROGRAM_TEXTURE);
    layer->addChild(node);
    scene->addLayer(layer);
    theEngine().getSceneManager()->setScene(scene);
    renderer().setClearColor(CLEAR);

    // SDL's off-screen surface keeps the size the window was made with, so the test shrinks
    // the window: wider than the design first, the 4:3 area (400 x 300) centred between bars.
    window().setSize(Size2(800.0F, 300.0F));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window().getNativeWindow(), &width, &height);
    EXPECT_EQ(height, 300);
    renderer().clear();
    scene->draw();
    // Probes 3 pixels either side of each edge, so that edge pixels that may be partly covered are
    // not tested.
    EXPECT_TRUE(near(pixel(197, 150), CLEAR, 0));
    EXPECT_TRUE(near(pixel(203, 150), RED, 0));
    EXPECT_TRUE(near(pixel(597, 150), RED, 0));
    EXPECT_TRUE(near(pixel(603, 150), CLEAR, 0));
    EXPECT_TRUE(near(pixel(400, 1), RED, 0));
    EXPECT_TRUE(near(pixel(400, 298), RED, 0));

    // Taller than the design: the same area with bars above and below (rows 150 ... 449).
    window().setSize(Size2(400.0F, 600.0F));
    renderer().clear();
    scene->draw();
    EXPECT_TRUE(near(pixel(200, 147), CLEAR, 0));
    EXPECT_TRUE(near(pixel(200, 153), RED, 0));
    EXPECT_TRUE(near(pixel(200, 446), RED, 0));
    EXPECT_TRUE(near(pixel(200, 453), CLEAR, 0));
    EXPECT_TRUE(near(pixel(1, 300), RED, 0));
    EXPECT_TRUE(near(pixel(398, 300), RED, 0));

    const auto events = deliver();
    // Each setSize posted one resize event; the second carries the new 400 x 600 size.
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].type, WINDOW_RESIZED);
    EXPECT_EQ(events[1].size, Size2(400.0F, 600.0F));
    // Detaches the scene so it does not outlive the test.
    theEngine().getSceneManager()->setScene(nullptr);
}

TEST_F(WindowSDLTest, OnlyRealSizeChangesFromSDLReachTheRenderer)
{
    SDL_WindowEvent event{};
    event.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.data1 = 800;
    event.data2 = 600;
    // The window is already 800 x 600, so this size change posts nothing.
    window().handleWindowEvent(event); // restored to the same size
    EXPECT_TRUE(deliver().empty());

    event.data1 = 640;
    event.data2 = 480;
    window().handleWindowEvent(event);
    // A real change resizes the renderer at once and posts one event.
    EXPECT_EQ(renderer().getSize(), Size2(640.0F, 480.0F));
    ASSERT_EQ(deliver().size(), 1U);

    // A move is not a size change and posts nothing.
    event.event = SDL_WINDOWEVENT_MOVED;
    event.data1 = 10;
    window().handleWindowEvent(event);
    EXPECT_TRUE(deliver().empty());
}

TEST_F(WindowSDLTest, FocusChangesFromSDLArePostedOncePerChange)
{
    const struct
    {
        const char* what;
        SDL_WindowEventID sdlEvent;
        bool focused;
        bool posted;
    } changes[] = {
        {"lost", SDL_WINDOWEVENT_FOCUS_LOST, false, true},
        {"lost again", SDL_WINDOWEVENT_FOCUS_LOST, false, false},
        {"gained", SDL_WINDOWEVENT_FOCUS_GAINED, true, true},
        {"gained again", SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
    };
    // The window starts focused. A focus event repeating the current state posts nothing, so the
    // first loss and the first gain are each posted once.
    ASSERT_TRUE(window().isFocused());
    for (const auto& c : changes)
    {
        SDL_WindowEvent event{};
        event.event = static_cast<Uint8>(c.sdlEvent);
        window().handleWindowEvent(event);
        EXPECT_EQ(window().isFocused(), c.focused) << c.what;
        const auto events = deliver();
        if (!c.posted)
        {
            EXPECT_TRUE(events.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(events.size(), 1U) << c.what;
        EXPECT_EQ(events[0].type, c.focused ? WINDOW_FOCUS_GAINED : WINDOW_FOCUS_LOST) << c.what;
        EXPECT_EQ(events[0].focused, c.focused) << c.what;
    }
}

TEST_F(WindowSDLTest, F11AndAltEnterToggleFullScreenOncePerPressAndNeverReachTheGame)
{
    const struct
    {
        const char* what;
        KeyboardKey key;
        bool alt, pressed, repeated;
        // ours means the window takes the key and does not pass it on; toggles means the press
        // flips fullscreen.
        bool ours, toggles;
    } presses[] = {
        {"F11 pressed", KeyboardKey::F11, false, true, false, true, true},
        {"F11 repeated", KeyboardKey::F11, false, true, true, true, false},
        {"F11 released", KeyboardKey::F11, false, false, false, true, false},
        {"Alt+Enter pressed", KeyboardKey::RETURN, true, true, false, true, true},
        {"Alt+Enter released", KeyboardKey::RETURN, true, false, false, true, false},
        {"Enter alone", KeyboardKey::RETURN, false, true, false, false, false},
        {"Alt+A", KeyboardKey::A, true, true, false, false, false},
    };
    bool expected = false;
    for (const auto& p : presses)
    {
        EXPECT_EQ(window().handleFullscreenKey(p.key, p.alt, p.pressed, p.repeated), p.ours) << p.what;
        // The expected state flips only on rows that toggle: presses without repeat. Releases of
        // the same keys are still taken but change nothing.
        expected = expected != p.toggles;
        EXPECT_EQ(window().isFullscreen(), expected) << p.what;
        EXPECT_EQ(renderer().isFullscreen(), expected) << p.what;
    }
    const auto events = deliver();
    // Two toggles post two events, first into fullscreen and then out of it.
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].type, WINDOW_FULLSCREEN_TOGGLED);
    EXPECT_TRUE(events[0].fullscreen);
    EXPECT_FALSE(events[1].fullscreen);
}
