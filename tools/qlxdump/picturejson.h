#pragma once
// The JSON form of a picture, as layouts and thumbnail caches hold them:
// its size and depth and those of the picture it was made from, or null
// when there is none.

class CxImage;
class JsonWriter;

void WritePicture(JsonWriter& w, const CxImage* image);
