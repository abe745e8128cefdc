#include "platform/ui/material/icons.h"

namespace ui::Icons {

const IconData download{
    "download",
    {
        // The arrow: shaft and head in one outline.
        0, 11, 4,  1, 13, 4,  1, 13, 12.6f, 1, 16.3f, 9.3f, 1, 17.7f, 10.7f, 1, 12, 16.4f,
        1, 6.3f, 10.7f, 1, 7.7f, 9.3f, 1, 11, 12.6f, 3,
        // The tray.
        0, 5, 18,  1, 19, 18,  1, 19, 20,  1, 5, 20,  3,
    },
    0};

const IconData arrowBack{
    "arrow_back",
    {
        0, 20, 11,  1, 7.8f, 11,  1, 13.4f, 5.4f,  1, 12, 4,  1, 4, 12,  1, 12, 20,
        1, 13.4f, 18.6f,  1, 7.8f, 13,  1, 20, 13,  3,
    },
    0};

}  // namespace ui::Icons
