// The embedded artwork (backgrounds, button pictures). It lives in a static library, whose
// resource initialiser the linker drops unless something refers to it: windows call this first.
#pragma once

namespace artwork {
void registerResources(); // safe to call more than once
}
