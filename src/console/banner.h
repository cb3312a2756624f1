// The banner at the top of the screen.
#ifndef QUIRALEN_CONSOLE_BANNER_H_
#define QUIRALEN_CONSOLE_BANNER_H_

/// Clears the screen and shows the banner in rows 2 to 5; the cursor ends at
/// column 1 of row 7.
void ShowBanner();

#endif  // QUIRALEN_CONSOLE_BANNER_H_
