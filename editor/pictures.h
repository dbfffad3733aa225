#pragma once

class QIcon;
class QPixmap;

// The pictures the editor draws with, decoded once and shared by every control.
namespace Pictures {

// The leather panel: the editor's background and the face of every option button.
[[nodiscard]] const QPixmap &panel();

[[nodiscard]] const QIcon &programIcon();

} // namespace Pictures
