#define GL_GLEXT_PROTOTYPES
#include "viewer/render/LightingProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

namespace {

// ftransform keeps the positions exactly those of the fixed-function
// drawing of dots and lines, so that lines on faces stay on top. What a
// setup does not use is not passed on: each value costs every triangle.
std::string vertex_source(bool position, bool textured)
{
  std::string code = "#version 120\n";
  if (position)
    code += "varying vec3 eyePosition;\n";
  code += "varying vec3 eyeNormal;\nvoid main()\n{\n";
  if (position)
    code += "  vec4 p = gl_ModelViewMatrix * gl_Vertex;\n  eyePosition = p.xyz / p.w;\n";
  code += "  eyeNormal = gl_NormalMatrix * gl_Normal;\n";
  if (textured)
    code += "  gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\n";
  return code + "  gl_Position = ftransform();\n}\n";
}

// Whether the fragments need their place: for the plane of a flat face,
// the direction to a light with a place, or to the eye.
bool needs_position(const LightingProgram::Setup& setup)
{
  if (setup.flat || setup.localViewer)
    return true;
  for (const LightingProgram::Light& light : setup.lights) {
    if (light.kind == LightingProgram::Kind::kPositional
        || light.kind == LightingProgram::Kind::kSpot)
      return true;
  }
  return false;
}

// A flat face's normal is the plane's, from the slopes of the position
// across the screen: it points at the eye, and away from it on a face seen
// from behind. Lit on both sides, a face seen from behind is lit as its
// front would be.
const char* const kNormal[2][2] = {
    {"  vec3 n = normalize(eyeNormal);\n",
     "  vec3 n = normalize(eyeNormal);\n  if (!gl_FrontFacing)\n    n = -n;\n"},
    {"  vec3 n = normalize(cross(dFdx(eyePosition), dFdy(eyePosition)));\n"
     "  if (!gl_FrontFacing)\n    n = -n;\n",
     "  vec3 n = normalize(cross(dFdx(eyePosition), dFdy(eyePosition)));\n"}};

// The fixed-function lighting equation for one light, from the products of
// the light's and the material's colours OpenGL keeps. Directions of
// directional lights and spots come in unit length.
std::string light_terms(int32 i, const LightingProgram::Light& light)
{
  using Kind = LightingProgram::Kind;
  std::string s = "gl_LightSource[" + std::to_string(i) + "]";
  std::string product = "gl_FrontLightProduct[" + std::to_string(i) + "]";
  std::string code = "  {\n";
  if (light.kind == Kind::kDirectional) {
    code += "    vec3 l = " + s + ".position.xyz;\n    float strength = 1.0;\n";
  } else {
    code += "    vec3 towards = " + s + ".position.xyz - eyePosition;\n"
            "    float d = length(towards);\n"
            "    vec3 l = towards / max(d, 1e-20);\n"
            "    float strength = 1.0 / max(" + s + ".constantAttenuation + " + s +
            ".linearAttenuation * d + " + s + ".quadraticAttenuation * d * d, 1e-20);\n";
  }
  if (light.kind == Kind::kSpot) {
    code += "    float cone = dot(-l, " + s + ".spotDirection);\n"
            "    strength *= cone < " + s + ".spotCosCutoff ? 0.0 : pow(max(cone, 0.0), " + s +
            ".spotExponent);\n";
  }
  code +=
      "    float lambert = dot(n, l);\n"
      "    colour += strength * max(lambert, 0.0) * "
      + product + ".diffuse.rgb * texel;\n";
  if (light.ambient)
    code += "    colour += strength * " + product + ".ambient.rgb;\n";
  if (light.specular) {
    code +=
        "    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), shininess);\n"
        "    colour += (lambert > 0.0 ? strength * highlight : 0.0) * "
        + product + ".specular.rgb;\n";
  }
  return code + "  }\n";
}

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

std::string LightingProgram::FragmentSource(const Setup& setup)
{
  std::string code = "#version 120\n";
  if (needs_position(setup))
    code += "varying vec3 eyePosition;\n";
  code += "varying vec3 eyeNormal;\n";
  if (setup.textured)
    code += "uniform sampler2D diffuseMap;\n";
  code += "void main()\n{\n";
  code += kNormal[setup.flat][setup.twoSides];
  code += setup.localViewer ? "  vec3 v = normalize(-eyePosition);\n"
                            : "  const vec3 v = vec3(0.0, 0.0, 1.0);\n";
  code += setup.textured ? "  vec4 map = texture2D(diffuseMap, gl_TexCoord[0].st);\n"
                           "  vec3 texel = map.rgb;\n"
                         : "  const vec3 texel = vec3(1.0);\n";
  code +=
      "  float shininess = max(gl_FrontMaterial.shininess, 1.0);\n"
      "  vec3 colour = gl_FrontLightModelProduct.sceneColor.rgb;\n";
  for (int32 i = 0; i < kLights; i++) {
    if (setup.lights[i].kind != Kind::kOff)
      code += light_terms(i, setup.lights[i]);
  }
  code += setup.textured ? "  gl_FragColor = vec4(colour, gl_FrontMaterial.diffuse.a * map.a);\n"
                         : "  gl_FragColor = vec4(colour, gl_FrontMaterial.diffuse.a);\n";
  return code + "}\n";
}

bool LightingProgram::Use(const Setup& setup)
{
  if (fFailed)
    return false;
  std::string fragment = FragmentSource(setup);
  auto found = fPrograms.find(fragment);
  if (found == fPrograms.end()) {
    Program program;
    if (!Build(vertex_source(needs_position(setup), setup.textured), fragment, &program)) {
      fFailed = true;
      return false;
    }
    found = fPrograms.emplace(fragment, program).first;
  }
  fSetup = setup;
  glUseProgram(found->second.name);
  return true;
}

void LightingProgram::UseNone()
{
  glUseProgram(0);
}

void LightingProgram::Release()
{
  for (auto& entry : fPrograms)
    glDeleteProgram(entry.second.name);
  fPrograms.clear();
}

void LightingProgram::SetTextured(bool textured)
{
  if (textured == fSetup.textured)
    return;
  Setup setup = fSetup;
  setup.textured = textured;
  Use(setup);
}

bool LightingProgram::Build(const std::string& vertexSource, const std::string& fragmentSource,
                            Program* out)
{
  std::string error;
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource.c_str(), &error);
  GLuint fragment = vertex != 0 ? compile(GL_FRAGMENT_SHADER, fragmentSource.c_str(), &error) : 0;
  GLuint program = 0;
  if (fragment != 0) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      error = info_log(program, true);
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vertex != 0)
    glDeleteShader(vertex);
  if (fragment != 0)
    glDeleteShader(fragment);
  if (program == 0) {
    std::fprintf(stderr,
                 "OpenGL view: faces are drawn with fixed-function lighting, the shaders "
                 "failed: %s\n",
                 error.c_str());
    return false;
  }
  GLint map = glGetUniformLocation(program, "diffuseMap");
  if (map >= 0) {
    glUseProgram(program);
    glUniform1i(map, 0);
  }
  out->name = program;
  return true;
}
