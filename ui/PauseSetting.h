#pragma once
// "Pause while I use the computer", kept in the user's configuration folder between launches
// (QSettings under the organisation and application names the program sets). On by default.
namespace kestrova::ui {

bool LoadPauseWhileUserActive();
void StorePauseWhileUserActive(bool on);

} // namespace kestrova::ui
