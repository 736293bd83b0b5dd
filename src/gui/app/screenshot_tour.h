#pragma once

namespace stampwright::gui {

class TFMMain;

// The screenshot tour of scripts/screenshots.sh, asked for by the environment variable
// STAMPWRIGHT_SCREENSHOTS (the folder the PNG files go to); STAMPWRIGHT_SAMPLE names a folder to
// show in the list. The tour opens every window and dialog in turn, saves a picture of each and
// ends the program.
bool ScreenshotTourRequested();
void StartScreenshotTour(TFMMain& window);

}  // namespace stampwright::gui
