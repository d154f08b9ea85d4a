#pragma once
// TovrikDeviceManagment: device classification from the screen.
namespace lh {

class TovrikDeviceManagment {
public:
    TovrikDeviceManagment() = delete;

    /// True when the screen's width / height is above 0.7 (a 1080 x 1920 phone is 0.5625,
    /// a 1536 x 2048 tablet 0.75). A screen without a positive size is not a tablet.
    static bool IsTablet();
};

}  // namespace lh
