#pragma once
// The two pictures that alternate on the unlock dialog: a padlock, lit red and dark in turn.

#include <QPixmap>

inline constexpr int kLockPictureSize = 48;

// Lit: red body and a glow, the lock calling for attention; dark: the same lock in grey.
QPixmap LockPicture(bool lit, qreal devicePixelRatio = 1.0);
