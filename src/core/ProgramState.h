#pragma once
// What the program keeps between runs, at its start and at its end: the settings file, the recent
// files, the lock password, and what interrupted saves of them may have left behind.

// Removes the temporaries and work folders of saves and exports that were cut off (power cut, kill)
// from the program's folder, its own subfolders and the folder of the stored password. Nothing else
// is touched.
void RemoveStaleTemporariesAtStart();

// gPassword from the registry value, decoded; "6093" when the value is missing or empty.
void LoadLockPassword();

// Saves Ruv.ini, OldFile.dat and the scrambled password. A file that could not be written is named
// to the operator in one message for all of them; the other files are still saved.
void SaveProgramState();
