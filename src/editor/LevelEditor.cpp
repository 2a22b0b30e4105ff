#include "editor/LevelEditor.h"

#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "editor/ArchetypeAdder.h"
#include "editor/ColliderFit.h"
#include "editor/ComponentMenu.h"
#include "editor/EditorGrid.h"
#include "editor/FPSWindow.h"
#include "editor/FieldPanel.h"
#include "editor/GameObjectList.h"
#include "editor/ObjectAdder.h"
#include "editor/SpriteSourceAdder.h"
#include "editor/WorldPicker.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/Mouse.h"
#include "engine/Window.h"
#include "flow/GameFlow.h"
#include "rendering/Camera.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "platform/InputSource.h"
#include "platform/PlatformSettings.h"
#include "rendering/Graphics.h"
#include "rendering/QuadMeshCache.h"
#include "rendering/ShaderConstants.h"
#include "rendering/Sprite.h"
#include "objects/GameNames.h"
#include "scenes/CollectibleTotal.h"
#include "scenes/Deserializer.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"
#include "ui/Button.h"

namespace Nimb {

namespace {
constexpr const char* GlslVersion = "#version 330 core";
constexpr int LeftButton = 0;
const ImVec4 FailureColour{1.0f, 0.4f, 0.4f, 1.0f};
constexpr double NsPerSecond = 1e9;
constexpr float NoticeFontPixels = 30.0f;  // on the 1920 x 1080 picture
constexpr float NoticeMargin = 24.0f;      // from the picture's top left corner
constexpr float NoticePadding = 10.0f;
constexpr ImU32 NoticeColour = IM_COL32(255, 255, 255, 255);
constexpr ImU32 NoticeBackground = IM_COL32(0, 0, 0, 190);
constexpr float FirstFrameTime = 1.0f / 60.0f;
constexpr float ShortestFrameTime = 1e-4f;  // ImGui needs time to pass between frames

// The span in picture units of `pixels` framebuffer pixels at `scale` pixels a unit, nudged up so
// that the backend, which multiplies back and truncates, gets all of the pixels.
float SpanOf(int pixels, float scale) {
  float span = static_cast<float>(pixels) / scale;
  while (static_cast<int>(span * scale) < pixels)
    span = std::nextafter(span, std::numeric_limits<float>::max());
  return span;
}
}  // namespace

LevelEditor::LevelEditor(Engine& engine) : engine(engine), graphics(engine.Get<Graphics>()) {}

LevelEditor::~LevelEditor() {
  windows.clear();
  FieldPanel::SetEditHook(nullptr);
  Keyboard::SetEditorHook(nullptr);
  // Looked up again: the flow may have gone first.
  if (auto* liveFlow = engine.Get<GameFlow>()) liveFlow->LeaveGuard = nullptr;
  if (!hosting) return;
  // At process exit without a shutdown the driver may be tearing down already; the context and
  // the backends' objects go with the process.
  if (Engine::ProcessExiting()) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
}

void LevelEditor::Init() {
  objects = engine.Get<GameObjectManager>();
  camera = engine.Get<Camera>();
  mouse = engine.Get<Mouse>();
  flow = engine.Get<GameFlow>();
  reader = engine.Get<Deserializer>();
  writer = objects ? &objects->Writer() : nullptr;
  hud = engine.Get<HudState>();
  history = EditHistory(objects);
  GLFWwindow* window = GetWindowHandle();
  if (!GetPlatformSettings().Headless && window && GetGraphicsDevice()) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the editor keeps no layout file in the working directory
    // The game owns the cursor's look (hidden, or as the menus set it); ImGui must not change it.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplGlfw_InitForOpenGL(window, true);  // chains to the game's own handlers
    ImGui_ImplOpenGL3_Init(GlslVersion);
    hosting = true;
  }
  AddWindow(std::make_unique<GameObjectList>(*this));
  AddWindow(std::make_unique<ComponentMenu>(*this));
  AddWindow(std::make_unique<ObjectAdder>(*this));
  AddWindow(std::make_unique<FPSWindow>(*this));
  AddWindow(std::make_unique<ArchetypeAdder>(*this));
  AddWindow(std::make_unique<SpriteSourceAdder>(*this));
  AddWindow(std::make_unique<EditorGrid>(*this));
  for (auto& editorWindow : windows) editorWindow->Init();
  tools.Init();
  recovery = RecoveryCopies(GetPlatformSettings().RecoveryFolder);
  // What an earlier run left unsaved is asked about first, with the windows shown.
  if (hosting && offer.Find()) Visible = true;
  Keyboard::SetEditorHook([this] { Visible = !Visible; });
  FieldPanel::SetEditHook([this] { NoteEdit(); });
  if (objects) lastCurrentScene = objects->CurrentScene;
  if (flow) flow->LeaveGuard = [this](std::function<void()> goOn) { return HoldLeaving(std::move(goOn)); };
}

bool LevelEditor::HoldLeaving(std::function<void()> goOn) {
  // Without the windows nobody can answer: nothing is held.
  if (goingOn || !hosting || !objects || !history.HasUnsavedChanges(objects->CurrentScene)) return false;
  // A second request while one is held is the same question: the first one stays.
  if (!heldLeaving) heldLeaving = std::move(goOn);
  leaveReport.clear();
  Visible = true;
  return true;
}

void LevelEditor::GoOnLeaving() {
  std::function<void()> goOn = std::move(heldLeaving);
  heldLeaving = nullptr;
  goingOn = true;
  if (goOn) goOn();
  goingOn = false;
}

void LevelEditor::DrawLeaveQuestion() {
  if (!heldLeaving) return;
  constexpr const char* Question = "Unsaved changes";
  if (!ImGui::IsPopupOpen(Question)) ImGui::OpenPopup(Question);
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(Graphics::BackBufferWidth) / 2.0f,
                                 static_cast<float>(Graphics::BackBufferHeight) / 2.0f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(Question, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const std::string scene = objects ? objects->CurrentScene : std::string();
  ImGui::Text("%s has unsaved changes.", scene.c_str());
  DrawReport(leaveReport, true);
  if (ImGui::Button("Save")) {
    std::string reason;
    if (objects && objects->SaveScene(scene, &reason)) {
      history.MarkSaved(scene);
      recovery.Remove(scene);
      ImGui::CloseCurrentPopup();
      GoOnLeaving();
    } else {
      leaveReport = "Not saved: " + (reason.empty() ? std::string("the scene could not be written") : reason);
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Discard")) {
    // Now: the leaving may end the process before the next step.
    recovery.Remove(scene);
    ImGui::CloseCurrentPopup();
    GoOnLeaving();
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) {
    heldLeaving = nullptr;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

void LevelEditor::AddWindow(std::unique_ptr<IImGuiWindow> window) {
  if (window) windows.push_back(std::move(window));
}

GameObjectList* LevelEditor::ObjectList() {
  for (auto& window : windows)
    if (window->GetWindowType() == GameObjectList::WindowType)
      return dynamic_cast<GameObjectList*>(window.get());
  return nullptr;
}

void LevelEditor::NoteEdit() {
  GameObjectList* list = ObjectList();
  if (!list || list->SelectedScene.empty()) return;
  const bool working = ImGui::GetCurrentContext() && ImGui::IsItemActive();
  history.Record(list->SelectedScene, working ? ImGui::GetItemID() : 0);
}

bool LevelEditor::Undo() { return Walk(&EditHistory::Undo); }

bool LevelEditor::Redo() { return Walk(&EditHistory::Redo); }

bool LevelEditor::Walk(bool (EditHistory::*step)()) {
  // Undoing the level into its authored state under a running win sequence would leave the win
  // half-undone (the cat gone from the fireworks, the timer still running): it waits.
  if (WinInProgress()) {
    if (GameObjectList* list = ObjectList()) {
      list->SaveFailed = true;
      list->SaveReport = "Undo and redo wait until the win sequence has ended";
    }
    return false;
  }
  if (!(history.*step)()) return false;
  ++walks;
  // The rebuilt scene is the level as designed, every toy back in it: the HUD counts none.
  if (hud && objects && history.LastScene() == objects->CurrentScene) hud->CollectedCount = 0;
  // The scene was rebuilt: the objects are new (the selection follows by serial number).
  dragged = nullptr;
  return true;
}

Vec2 LevelEditor::PictureFromFramebuffer(Vec2 pixel, const GpuRect& placement, int framebufferHeight) {
  if (placement.Width <= 0 || placement.Height <= 0) return pixel;
  const float scale = static_cast<float>(placement.Width) / static_cast<float>(Graphics::BackBufferWidth);
  const float left = static_cast<float>(placement.X);
  const float top = static_cast<float>(framebufferHeight - placement.Y - placement.Height);
  return {(pixel.x - left) / scale, (pixel.y - top) / scale};
}

void LevelEditor::FollowVisibility() {
  if (Visible == shown) return;
  shown = Visible;
  Window::ForceNormalCursor(Visible);
  if (!Visible) {
    Keyboard::SetCaptured(false);
    Mouse::SetCaptured(false);
    dragged = nullptr;
    pointerOverObject = false;
  }
}

void LevelEditor::FollowCurrentScene() {
  if (!objects || objects->CurrentScene == lastCurrentScene) return;
  // The old scene's objects are gone: its steps could only rebuild a scene nobody plays.
  if (!Names::IsOverlay(lastCurrentScene)) history.Forget(lastCurrentScene);
  if (GameObjectList* list = ObjectList();
      list && !lastCurrentScene.empty() && list->SelectedScene == lastCurrentScene) {
    list->SelectedScene = objects->CurrentScene;
    list->Select(nullptr);
  }
  dragged = nullptr;
  lastCurrentScene = objects->CurrentScene;
}

void LevelEditor::FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  InputSource& input = GetInputSource();
  const std::int64_t now = input.NowNs();
  io.DeltaTime = lastFrameNs < 0
                     ? FirstFrameTime
                     : std::max(ShortestFrameTime, static_cast<float>((now - lastFrameNs) / NsPerSecond));
  lastFrameNs = now;
  // The pointer as the game sees it (the input source), taken through the letterbox into the
  // picture the overlay is laid out on.
  double x = 0.0, y = 0.0;
  input.GetCursorPos(x, y);
  int width = DesignWidth, height = DesignHeight;
  input.GetWindowSize(width, height);
  const Vec2 picture =
      Mouse::PictureFromWindow({static_cast<float>(x), static_cast<float>(y)}, width, height);
  io.MousePos = ImVec2(picture.x, picture.y);
  for (int i = 0; i < PointerButtonCount; ++i) {
    std::deque<bool>& changes = buttonChanges[static_cast<std::size_t>(i)];
    if (changes.empty()) {
      io.MouseDown[i] = buttonsPolled[static_cast<std::size_t>(i)] = input.IsMouseButtonPressed(i);
    } else {
      io.MouseDown[i] = changes.front();
      changes.pop_front();
    }
  }
  // A drag in the world owns the press: the windows do not see it (one appearing under the
  // pointer would be moved).
  if (dragged) io.MouseDown[LeftButton] = false;
}

void LevelEditor::KeepRecoveryCopies() {
  if (!objects || recovery.Folder().empty()) return;
  std::vector<std::string> unsaved;
  for (const std::string& scene :
       {objects->CurrentScene, std::string(Names::UiOverlay), std::string(Names::PauseMenuOverlay)})
    if (!scene.empty() && history.HasUnsavedChanges(scene)) unsaved.push_back(scene);
  recovery.Step(GetInputSource().NowNs(), unsaved,
                [this](const std::string& scene) { return objects->SnapshotScene(scene); });
}

void LevelEditor::Update(float) {
  KeepRecoveryCopies();
  if (!hosting || !Visible) {
    for (auto& changes : buttonChanges) changes.clear();
    return;
  }
  InputSource& input = GetInputSource();
  for (std::size_t i = 0; i < buttonsPolled.size(); ++i) {
    const bool down = input.IsMouseButtonPressed(static_cast<int>(i));
    if (down == buttonsPolled[i]) continue;
    buttonsPolled[i] = down;
    buttonChanges[i].push_back(down);
  }
}

bool LevelEditor::WinInProgress() {
  const Nimb::ObjectList* scene = objects ? objects->FindList(objects->CurrentScene) : nullptr;
  if (!scene) return false;
  for (const GameObject* object : *scene)
    if (object && object->HasBehavior(WinBlockBehavior) && object->GetComponent(TimerKind)) return true;
  return false;
}

void LevelEditor::Author(GameObject& object) {
  if (!reader || !writer) return;
  object.AuthoredEntity = writer->AuthoredText(object);

  reader->NoteAuthored(object);
}

void LevelEditor::PlaceAtViewCentre(GameObject& object) {
  auto* transform = object.GetComponentAs<Transform>();
  if (!transform || !camera) return;
  transform->Translation = transform->StartTranslation = camera->Position;
  transform->IsDirty = true;
}

void LevelEditor::DrawReport(const std::string& text, bool failed) {
  if (text.empty()) return;
  if (failed) ImGui::PushStyleColor(ImGuiCol_Text, FailureColour);
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(text.c_str());
  ImGui::PopTextWrapPos();
  if (failed) ImGui::PopStyleColor();
}

void LevelEditor::OpenAwayFromPointer(const char* windowId, Vec2 place, Vec2 size) {
  const ImGuiWindow* window = ImGui::FindWindowByName(windowId);
  if (window && window->WasActive) return;
  const ImVec2 at = window ? window->Pos : ImVec2(place.x, place.y);
  const ImVec2 extent = window ? window->Size : ImVec2(size.x, size.y);
  const ImVec2 pointer = ImGui::GetIO().MousePos;
  if (pointer.x < at.x || pointer.x > at.x + extent.x || pointer.y < at.y || pointer.y > at.y + extent.y)
    return;
  // Mirrored across the picture's middle, which the pointer cannot be on both sides of.
  const float mirrored = static_cast<float>(Graphics::BackBufferWidth) - at.x - extent.x;
  const bool stillUnder = pointer.x >= mirrored && pointer.x <= mirrored + extent.x;
  const float x = stillUnder ? (pointer.x < static_cast<float>(Graphics::BackBufferWidth) / 2.0f
                                    ? pointer.x + 1.0f
                                    : pointer.x - extent.x - 1.0f)
                             : mirrored;
  ImGui::SetNextWindowPos(ImVec2(x, at.y), ImGuiCond_Always);
}

void LevelEditor::HandleShortcuts() {
  const ImGuiIO& io = ImGui::GetIO();
  GameObjectList* list = ObjectList();
  // A field being typed into has its own undo; a question open waits for its answer.
  if (io.WantTextInput || heldLeaving || offer.Offering() || (list && list->LevelDialog().IsOpen())) return;
  tools.HandleKeys();
  if (!io.KeyCtrl) {
    if (list && ImGui::IsKeyPressed(Keys::Delete, false)) list->DeleteSelected();
    return;
  }
  if (ImGui::IsKeyPressed(Keys::Z, false)) {
    if (io.KeyShift)
      Redo();
    else
      Undo();
  } else if (ImGui::IsKeyPressed(Keys::Y, false)) {
    Redo();
  } else if (ImGui::IsKeyPressed(Keys::S, false)) {
    if (list && !list->SelectedScene.empty()) list->Save();
  } else if (ImGui::IsKeyPressed(Keys::D, false)) {
    tools.DuplicateSelected();
  }
}

std::string LevelEditor::PickedScene() {
  GameObjectList* list = ObjectList();
  if (list && !list->SelectedScene.empty()) return list->SelectedScene;
  return objects ? objects->CurrentScene : std::string();
}

bool LevelEditor::ClickableAbove(const std::string& scene, Nimb::ObjectList& above) {
  above.clear();
  const Nimb::ObjectList* sceneObjects = objects ? objects->FindList(scene) : nullptr;
  if (!sceneObjects) return false;
  if (!flow) return true;
  const Nimb::ObjectList order = flow->DrawOrder();
  const std::set<const GameObject*> own(sceneObjects->begin(), sceneObjects->end());
  std::size_t firstAbove = 0;
  bool drawn = false;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (own.count(order[i])) {
      firstAbove = i + 1;
      drawn = true;
    }
  if (!drawn) return false;
  const Nimb::ObjectList* hud = objects->FindList(Names::UiOverlay);
  const Nimb::ObjectList* fade = objects->FindList(Names::TransitionOverlay);
  auto holds = [](const Nimb::ObjectList* list, const GameObject* object) {
    return list && std::find(list->begin(), list->end(), object) != list->end();
  };
  for (std::size_t i = firstAbove; i < order.size(); ++i) {
    GameObject* object = order[i];
    if (!object || holds(fade, object)) continue;  // the fade picture is passed through
    // Of the HUD only its buttons take clicks; the numbers and icons are looked through.
    if (holds(hud, object) && !object->HasBehavior(Button::BehaviorKind)) continue;
    above.push_back(object);
  }
  return true;
}

void LevelEditor::HandleWorldPointer() {
  pointerOverObject = false;
  GameObjectList* list = ObjectList();
  if (!list || !objects || !camera || !mouse) return;
  const ImGuiIO& io = ImGui::GetIO();
  const std::string scene = PickedScene();
  const bool pinned = Names::IsOverlay(scene);
  // What hangs on the view (an overlay's objects, and what lies above the scene) is on the
  // screen's scale, the level on the zoom's.
  const Vec2 onScreen = camera->Position + Vec2(static_cast<float>(mouse->ScreenPosition.x),
                                                static_cast<float>(mouse->ScreenPosition.y));
  const Vec2 pointer = pinned ? onScreen
                              : camera->Position + Vec2(static_cast<float>(mouse->Position.x),
                                                        static_cast<float>(mouse->Position.y));
  if (dragged) {
    GameObject* object = list->SelectedObject();
    if (!buttonsPolled[LeftButton] || object != dragged) {
      dragged = nullptr;
      return;
    }
    const Vec2 moved = pointer - dragPointer;
    if (moved.x == 0.0f && moved.y == 0.0f) return;
    dragPointer = pointer;
    dragFree = dragFree + moved;
    const auto* transform = object->GetComponentAs<Transform>();
    if (!transform) return;
    // On the grid while snapping is on: the object goes where the pointer leads it, snapped.
    const Vec2 delta = tools.DragPlace(dragFree) - (pinned ? transform->UI_Offsets : transform->Translation);
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    if (!dragRecorded) {
      history.Record(scene);
      dragRecorded = true;
    }
    WorldPicker::MoveBy(*object, delta, pinned);
    // A button's label ("<button>Label") goes with it, into the level as designed too.
    if (object->HasBehavior(Button::BehaviorKind) && writer)
      if (const Nimb::ObjectList* list = objects->FindList(scene))
        for (GameObject* label : *list)
          if (label && label != object && label->Name == object->Name + Names::ButtonLabelSuffix) {
            const std::string before = writer->ObjectText(*label, true);
            WorldPicker::MoveBy(*label, delta, pinned);
            writer->MergeEdit(*label, before, writer->ObjectText(*label, true));
          }
    return;
  }
  Nimb::ObjectList above;
  if (io.WantCaptureMouse || !ClickableAbove(scene, above)) return;
  GameObject* hit = WorldPicker::Pick(*objects->FindList(scene), above, pointer, onScreen);
  pointerOverObject = hit != nullptr;
  if (!hit || !ImGui::IsMouseClicked(LeftButton)) return;
  if (list->SelectedScene != scene) list->SelectedScene = scene;
  list->Select(hit);
  dragged = hit;
  dragPointer = pointer;
  if (const auto* transform = hit->GetComponentAs<Transform>())
    dragFree = pinned ? transform->UI_Offsets : transform->Translation;
  dragRecorded = false;
}

void LevelEditor::DrawSelectionOutline() {
  GameObjectList* list = ObjectList();
  GameObject* object = list ? list->SelectedObject() : nullptr;
  Vec2 centre, half;
  if (!object || !graphics || !WorldPicker::Box(*object, centre, half)) return;
  outline.vertexBuffer = GetQuadMesh(0);
  outline.outlineMatrix = Sprite::OutlineMatrix(half, {0.0f, 0.0f}, centre);
  // Drawn on the scale the object is drawn on.
  ShaderConstants& constants = GetShaderConstants();
  const Mat4 view = constants.CameraMatrix;
  if (camera && Camera::IsPinned(*object)) constants.CameraMatrix = camera->ScreenMatrix;
  graphics->DrawOutline(outline);
  graphics->Flush();
  constants.CameraMatrix = view;
}

void LevelEditor::Draw() {
  FollowVisibility();
  FollowCurrentScene();
  if (!hosting) return;
  // The overlay goes over every sprite drawn so far.
  if (graphics) graphics->Flush();
  if (Visible) {
    DrawSelectionOutline();
    DrawOverlay(true);
  } else if (NoticeShown()) {
    DrawOverlay(false);
  } else {
    // Hidden, the overlay would show nothing: no ImGui frame is run (it would set up and restore
    // the drawing state every frame). What the input handlers queued meanwhile is dropped, so that
    // showing the windows does not replay it.
    ImGuiIO& io = ImGui::GetIO();
    io.ClearInputCharacters();
    io.MouseWheel = io.MouseWheelH = 0.0f;
    lastFrameNs = -1;
  }
}

void LevelEditor::ShowNotice(std::string text, double seconds) {
  notice = std::move(text);
  noticeUntilNs = GetInputSource().NowNs() + static_cast<std::int64_t>(seconds * NsPerSecond);
}

bool LevelEditor::NoticeShown() { return !notice.empty() && GetInputSource().NowNs() < noticeUntilNs; }

void LevelEditor::DrawNotice() {
  if (!NoticeShown()) return;
  ImDrawList* front = ImGui::GetForegroundDrawList();
  const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(NoticeFontPixels, FLT_MAX, 0.0f, notice.c_str());
  const ImVec2 corner(NoticeMargin, NoticeMargin);
  front->AddRectFilled(ImVec2(corner.x - NoticePadding, corner.y - NoticePadding),
                       ImVec2(corner.x + size.x + NoticePadding, corner.y + size.y + NoticePadding),
                       NoticeBackground);
  front->AddText(ImGui::GetFont(), NoticeFontPixels, corner, NoticeColour, notice.c_str());
}

void LevelEditor::DrawOverlay(bool withWindows) {
  ImGui_ImplOpenGL3_NewFrame();
  // The platform backend's own frame is not run: it would ask the display server for the
  // window's sizes and the pointer (round trips every frame), and the pointer must be the one the
  // game reads.
  FeedInput();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize =
      ImVec2(static_cast<float>(Graphics::BackBufferWidth), static_cast<float>(Graphics::BackBufferHeight));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  ImGui::NewFrame();
  if (withWindows) {
    // Escape closes an open dropdown (ImGui does so only with keyboard navigation on); the game
    // did not see it (Keyboard's capture below).
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) && ImGui::IsKeyPressed(Keys::Escape, false))
      ImGui::ClosePopupToLevel(0, true);
    // What the designer changes on the selected object in this frame (panels, drags) is merged
    // into the entity it saves as; nothing else of the running object is.
    GameObjectList* list = ObjectList();
    GameObject* editing = list && writer ? list->SelectedObject() : nullptr;
    const std::string before = editing ? writer->ObjectText(*editing, true) : std::string();
    const std::uint64_t walksBefore = walks;
    colliderFit.Before(editing);
    for (auto& editorWindow : windows) editorWindow->Draw();
    DrawLeaveQuestion();
    offer.Draw();
    HandleShortcuts();
    HandleWorldPointer();
    if (!heldLeaving) tools.HandleWheel();
    tools.DrawGrid(PickedScene());
    // After an undo or redo the object is another one (rebuilt); after a delete it is gone.
    if (editing && walks == walksBefore && list->SelectedObject() == editing) {
      colliderFit.After(editing);
      const std::string after = writer->ObjectText(*editing, true);
      if (after != before) writer->MergeEdit(*editing, before, after);
    }
    // Toys added, deleted or undone: the level's total follows (also down to none once edited).
    if (objects)
      CollectibleTotal::Follow(*objects, hud, objects->CurrentScene,
                               history.HasUnsavedChanges(objects->CurrentScene));
  }
  DrawNotice();
  ImGui::Render();
  if (withWindows) {
    // A field typed into stays one edit until it lets go.
    if (history.ContinuingWidget() != 0 && ImGui::GetActiveID() != history.ContinuingWidget())
      history.EndContinuing();
    // What the windows take does not reach the game; a key already down reads as released.
    // Escape in an open popup (a dropdown) closes it and does not pause the game.
    Keyboard::SetCaptured(ImGui::IsAnyItemActive() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
    Mouse::SetCaptured(io.WantCaptureMouse || ImGui::IsAnyItemActive() || dragged || pointerOverObject);
  }

  // The overlay is laid out on the 1920 × 1080 picture and drawn where the picture lies in the
  // window (letterboxed when the window has another size).
  const std::shared_ptr<GpuRenderTargetView> target = GetBackBufferView();
  const GpuRect placed = target ? target->Placement() : GpuRect{};
  const int framebufferHeight = target ? target->FramebufferHeight() : 0;
  GpuContext* context = GetGraphicsContext();
  if (context) context->OMSetRenderTargets(target);
  ImDrawData* drawData = ImGui::GetDrawData();
  if (drawData && target && placed.Width > 0 && placed.Height > 0) {
    // The backend draws over the whole framebuffer: seen from the picture, the framebuffer starts
    // left of and above it by the bars and is as large as the window.
    const float scale = static_cast<float>(placed.Width) / static_cast<float>(Graphics::BackBufferWidth);
    const Vec2 origin = PictureFromFramebuffer({0.0f, 0.0f}, placed, framebufferHeight);
    drawData->DisplayPos = ImVec2(origin.x, origin.y);
    drawData->DisplaySize =
        ImVec2(SpanOf(target->FramebufferWidth(), scale), SpanOf(framebufferHeight, scale));
    drawData->FramebufferScale = ImVec2(scale, scale);
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
    // The backend puts back most of what it changes, but the renderer does not rely on it.
    if (context) context->ForgetAppliedState();
  }
}

}  // namespace Nimb
