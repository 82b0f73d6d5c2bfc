#pragma once
// Where the interface meets input, two modules that know nothing of each other. Once connected, a touch
// that begins on an interface element belongs to the interface: it presses the button it lands on and
// never also moves the joystick or the look area; its end releases (and may click) that button. The
// interface lays out on the screen that input reports (the window's, or a script's), so touches and
// elements always agree on where things are. The game connects its runtime once at start.
namespace engine {

class Runtime;

void ConnectInterfaceToInput(Runtime& runtime);

} // namespace engine
