// The names scene files may use for the interface's enumerations, in enumerator order.
#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GUIText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"

// Defines the Read that FERRO_UI_ENUM_CODEC declared in the type's header, so a new enumeration
// needs both macros. The array's length is deduced from the listed names and becomes N in
// ReadNamedEnum, which also sets the range of accepted numbers. The text in what appears only in
// error messages.
#define FERRO_UI_ENUM_NAMES(E, what, ...)                                                  \
  void FieldCodec<E>::Read(const nlohmann::json& j, FieldContext& ctx, E& out) {           \
    static constexpr std::array names = {__VA_ARGS__};                                     \
    ui_detail::ReadNamedEnum(j, ctx, out, names, what);                                    \
  }

using namespace std::string_view_literals;

// Position decides the result: "WorldSpace" is at index 2, so the name and the number 2 both give
// the enumerator with value 2. Inserting or reordering an enumerator in a header means changing
// its list here in the same way, or scenes would silently load the wrong value.
FERRO_UI_ENUM_NAMES(Canvas::RenderMode, "render mode", "ScreenSpaceOverlay"sv, "ScreenSpaceCamera"sv, "WorldSpace"sv)
FERRO_UI_ENUM_NAMES(CanvasScaler::ScaleMode, "scale mode", "ConstantPixelSize"sv, "ScaleWithScreenSize"sv)
FERRO_UI_ENUM_NAMES(CanvasScaler::ScreenMatchMode, "screen match mode", "MatchWidthOrHeight"sv, "Expand"sv, "Shrink"sv)
FERRO_UI_ENUM_NAMES(TextAnchor, "text anchor", "UpperLeft"sv, "UpperCenter"sv, "UpperRight"sv, "MiddleLeft"sv,
                    "MiddleCenter"sv, "MiddleRight"sv, "LowerLeft"sv, "LowerCenter"sv, "LowerRight"sv)
FERRO_UI_ENUM_NAMES(Image::Type, "image type", "Simple"sv, "Sliced"sv, "Tiled"sv, "Filled"sv)
FERRO_UI_ENUM_NAMES(Image::FillMethod, "fill method", "Horizontal"sv, "Vertical"sv, "Radial90"sv, "Radial180"sv,
                    "Radial360"sv)
FERRO_UI_ENUM_NAMES(Text::FontStyle, "font style", "Normal"sv, "Bold"sv, "Italic"sv, "BoldAndItalic"sv)
FERRO_UI_ENUM_NAMES(Text::HorizontalWrapMode, "horizontal wrap mode", "Wrap"sv, "Overflow"sv)
FERRO_UI_ENUM_NAMES(Text::VerticalWrapMode, "vertical wrap mode", "Truncate"sv, "Overflow"sv)
FERRO_UI_ENUM_NAMES(Slider::Direction, "slider direction", "LeftToRight"sv, "RightToLeft"sv, "BottomToTop"sv,
                    "TopToBottom"sv)
FERRO_UI_ENUM_NAMES(GUIText::TextAlignment, "text alignment", "Left"sv, "Center"sv, "Right"sv)
