#pragma once
// Why a file could not be read, in the operator's words, for the reason line beneath a message
// (FileFailureText).

#include <string>

// The reason for an errno of a failed open or read (TFileReader::ErrorNumber); 0 reads as EIO.
std::string ReadFailureReason(int error);
