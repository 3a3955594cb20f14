#pragma once

#include "platform/interface/View.h"

class BControl;
class BMenu;
class BMessage;
class RenderModes;

// The panel under the 3-D view: one control per render option of the world
// on display. It never writes the record: each control sends
// RENDER_MODE_CHANGED with its option group to the window, and the 3-D view
// reads the new value back through the getters. Children are found by name,
// also by the 3-D view.
class OpenGLConfigView : public BView {
public:
  OpenGLConfigView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
  virtual ~OpenGLConfigView();

  // Sets every control from the record, or disables them all for null.
  void SetModes(RenderModes* modes);
  // For a scene without transparent faces; the check mark stays.
  void DisableTransparent();
  // The backdrop is the view's, not a world's: the view sets it.
  void SetPlainBackground(bool plain);
  bool GetPlainBackground();
  int32 GetSimplify();

  int32 GetProjection();
  int32 GetShading();
  int32 GetZBuffer();
  int32 GetLighting();
  int32 GetTransparency();
  int32 GetFrontFaces();
  int32 GetBackFaces();
  int32 GetCulling();

private:
  // Both take the message, as a control does.
  void AddCheckBox(BRect frame, const char* name, const char* label, BMessage* message);
  void AddMenuField(BRect frame, const char* name, const char* label, const char* menuName,
                    const char* const* items, BMessage* message);
  void WidenToLongestItem(const char* fieldName, const char* besideName);
  void ResizeToChildren();
  BControl* Control(const char* name) const;
  BMenu* Menu(const char* fieldName) const;
  int32 Checked(const char* name) const;
  const char* MarkedLabel(const char* fieldName) const;
  void SetCheck(const char* name, bool checked, bool enabled);
  void Mark(const char* fieldName, int32 index);

  RenderModes* modes;
};
