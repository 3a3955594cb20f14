#define GL_GLEXT_PROTOTYPES
#include "viewer/render/LightingProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <string>

namespace {

// ftransform keeps the positions exactly those of the fixed-function
// drawing of dots and lines, so that lines on faces stay on top.
const char* const kVertexShader = R"(#version 120
varying vec3 eyePosition;
varying vec3 eyeNormal;
void main()
{
  vec4 p = gl_ModelViewMatrix * gl_Vertex;
  eyePosition = p.xyz / p.w;
  eyeNormal = gl_NormalMatrix * gl_Normal;
  gl_TexCoord[0] = gl_MultiTexCoord0;
  gl_Position = ftransform();
}
)";

// The fixed-function lighting equation, per pixel. A flat face's normal is
// the plane's, from the slopes of the position across the screen: it points
// at the eye, and away from it on a face seen from behind. Lit on both
// sides, a face seen from behind is lit as its front would be.
const char* const kFragmentShader = R"(#version 120
uniform bool flatFaces;
uniform bool twoSides;
uniform bool localViewer;
uniform bool lightOn[8];
uniform bool textured;
uniform sampler2D diffuseMap;
varying vec3 eyePosition;
varying vec3 eyeNormal;
void main()
{
  vec3 n;
  if (flatFaces) {
    n = normalize(cross(dFdx(eyePosition), dFdy(eyePosition)));
    if (!gl_FrontFacing && !twoSides)
      n = -n;
  } else {
    n = normalize(eyeNormal);
    if (!gl_FrontFacing && twoSides)
      n = -n;
  }
  vec3 v = localViewer ? normalize(-eyePosition) : vec3(0.0, 0.0, 1.0);
  vec4 diffuse = gl_FrontMaterial.diffuse;
  if (textured)
    diffuse *= texture2D(diffuseMap, gl_TexCoord[0].st);
  float shininess = max(gl_FrontMaterial.shininess, 1.0);
  vec3 colour = gl_FrontMaterial.emission.rgb
                + gl_LightModel.ambient.rgb * gl_FrontMaterial.ambient.rgb;
  for (int i = 0; i < 8; i++) {
    if (!lightOn[i])
      continue;
    vec3 l;
    float strength = 1.0;
    vec4 position = gl_LightSource[i].position;
    if (position.w == 0.0) {
      l = normalize(position.xyz);
    } else {
      vec3 towards = position.xyz / position.w - eyePosition;
      float d = length(towards);
      l = towards / max(d, 1e-20);
      strength = 1.0 / max(gl_LightSource[i].constantAttenuation
                           + gl_LightSource[i].linearAttenuation * d
                           + gl_LightSource[i].quadraticAttenuation * d * d, 1e-20);
      if (gl_LightSource[i].spotCutoff <= 90.0) {
        float c = dot(-l, normalize(gl_LightSource[i].spotDirection));
        strength *= c < gl_LightSource[i].spotCosCutoff
                    ? 0.0 : pow(max(c, 0.0), gl_LightSource[i].spotExponent);
      }
    }
    colour += strength * gl_LightSource[i].ambient.rgb * gl_FrontMaterial.ambient.rgb;
    float lambert = dot(n, l);
    if (lambert > 0.0) {
      colour += strength * lambert * gl_LightSource[i].diffuse.rgb * diffuse.rgb;
      float highlight = pow(max(dot(n, normalize(l + v)), 0.0), shininess);
      colour += strength * highlight * gl_LightSource[i].specular.rgb
                * gl_FrontMaterial.specular.rgb;
    }
  }
  gl_FragColor = vec4(colour, diffuse.a);
}
)";

std::string info_log(GLuint object, bool program)
{
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(size_t(length > 0 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.c_str();
}

GLuint compile(GLenum kind, const char* source, std::string* error)
{
  GLuint shader = glCreateShader(kind);
  if (shader == 0) {
    *error = "no shader could be made";
    return 0;
  }
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    *error = info_log(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

void LightingProgram::Release()
{
  if (fProgram != 0)
    glDeleteProgram(fProgram);
  fProgram = 0;
}

bool LightingProgram::Use()
{
  if (fProgram == 0 && !fFailed)
    fFailed = !Build();
  if (fFailed)
    return false;
  glUseProgram(fProgram);
  return true;
}

void LightingProgram::UseNone()
{
  glUseProgram(0);
}

bool LightingProgram::Build()
{
  std::string error;
  GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, &error);
  GLuint fragment = vertex != 0 ? compile(GL_FRAGMENT_SHADER, kFragmentShader, &error) : 0;
  if (fragment != 0) {
    fProgram = glCreateProgram();
    glAttachShader(fProgram, vertex);
    glAttachShader(fProgram, fragment);
    glLinkProgram(fProgram);
    GLint linked = GL_FALSE;
    glGetProgramiv(fProgram, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      error = info_log(fProgram, true);
      glDeleteProgram(fProgram);
      fProgram = 0;
    }
  }
  if (vertex != 0)
    glDeleteShader(vertex);
  if (fragment != 0)
    glDeleteShader(fragment);
  if (fProgram == 0) {
    std::fprintf(stderr, "OpenGL view: faces are drawn unlit, the lighting shaders failed: %s\n",
                 error.c_str());
    return false;
  }
  fFlat = glGetUniformLocation(fProgram, "flatFaces");
  fTwoSides = glGetUniformLocation(fProgram, "twoSides");
  fLocalViewer = glGetUniformLocation(fProgram, "localViewer");
  fLightOn = glGetUniformLocation(fProgram, "lightOn");
  fTextured = glGetUniformLocation(fProgram, "textured");
  fDiffuseMap = glGetUniformLocation(fProgram, "diffuseMap");
  glUseProgram(fProgram);
  glUniform1i(fDiffuseMap, 0);
  glUniform1i(fTextured, 0);
  glUseProgram(0);
  return true;
}

void LightingProgram::SetFaces(bool flat, bool twoSides, bool localViewer)
{
  glUniform1i(fFlat, flat);
  glUniform1i(fTwoSides, twoSides);
  glUniform1i(fLocalViewer, localViewer);
}

void LightingProgram::SetLightsOn(const bool on[kLights])
{
  GLint values[kLights];
  for (int32 i = 0; i < kLights; i++)
    values[i] = on[i] ? 1 : 0;
  glUniform1iv(fLightOn, kLights, values);
}

void LightingProgram::SetTextured(bool textured)
{
  glUniform1i(fTextured, textured);
}
