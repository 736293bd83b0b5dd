#pragma once

namespace stampwright::gui {

class MainWindow;

// The screenshot tour of scripts/screenshots.sh: the environment variable STAMPWRIGHT_SCREENSHOTS
// names the folder the PNG files go to; STAMPWRIGHT_SAMPLE names a folder to show in the list.
// The tour opens every window and dialog in turn, saves a picture of each and ends the program.
void StartScreenshotTour(MainWindow& window);

}  // namespace stampwright::gui
