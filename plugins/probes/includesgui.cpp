// A plug-in sees the sdk, not the player's interface: compiled with the
// include folders of a plug-in, this file must fail on its first line (the
// build checks that it does).
#include "gui/kcguiengine.h"

int main()
{
    return 0;
}
