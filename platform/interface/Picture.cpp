/*
 * Copying a picture copies its whole list of recorded calls.
 */
#include "platform/interface/Picture.h"

BPicture::BPicture() = default;

BPicture::BPicture(const BPicture& other) = default;

BPicture& BPicture::operator=(const BPicture& other) = default;

BPicture::~BPicture() = default;
