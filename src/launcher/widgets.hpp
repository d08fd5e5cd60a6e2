#pragma once
// The launcher's controls: the list built afresh from the state for every frame and every mouse
// press, what each control's action does to the state, how typed text reaches the settings, and
// the Play and Save buttons.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "launcher/acao.hpp"
#include "launcher/estado.hpp"

namespace programa::launcher {

struct Rotulo {
  Rgb cor{0, 0, 0};
  bool negrito = false;
  std::string texto;
  friend bool operator==(const Rotulo&, const Rotulo&) = default;
};
struct Secao {
  std::string texto;
  friend bool operator==(const Secao&, const Secao&) = default;
};
struct Botao {
  bool destaque = false;
  AcaoLauncher acao;
  std::string texto;
  friend bool operator==(const Botao&, const Botao&) = default;
};
struct Opcao {
  bool marcada = false;
  bool ativa = true;
  AcaoLauncher acao;
  std::string texto;
  friend bool operator==(const Opcao&, const Opcao&) = default;
};
struct Caixa {
  bool marcada = false;
  bool ativa = true;
  AcaoLauncher acao;
  std::string texto;
  friend bool operator==(const Caixa&, const Caixa&) = default;
};
struct Campo {
  IdCampo campo = IdCampo::jogo;
  std::uint8_t linhas = 1;
  friend bool operator==(const Campo&, const Campo&) = default;
};
struct EscolhaIdioma {
  bool marcada = false;
  AcaoLauncher acao;
  std::string texto;
  friend bool operator==(const EscolhaIdioma&, const EscolhaIdioma&) = default;
};
using TipoControle = std::variant<Rotulo, Secao, Botao, Opcao, Caixa, Campo, EscolhaIdioma>;

struct ControleLauncher {
  TipoControle tipo;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t largura = 0;
  std::int32_t altura = 0;

  bool contem(std::int32_t px, std::int32_t py) const {
    return px >= x && py >= y && px < x + largura && py < y + altura;
  }
};

// The game types, resolutions, synthesizers and scales the controls offer, in their order.
inline constexpr std::array<std::string_view, 4> TIPOS{"rapido", "completo", "experimental",
                                                       "tutorial"};
inline constexpr std::array<Tamanho, 3> RESOLUCOES{Tamanho{640, 480}, Tamanho{800, 600},
                                                   Tamanho{1024, 768}};
inline constexpr std::array<std::string_view, 3> SINTETIZADORES{"simples", "fm", "soundfont"};

// Every control of the screen, in drawing order; reads the state only.
std::vector<ControleLauncher> montar_widgets(const EstadoLauncher& estado);
ResultadoAcao executar_acao(EstadoLauncher& estado, const AcaoLauncher& acao);
// Commits a field's text into the settings (fields 0 to 5) and refreshes.
void aplicar_campo(EstadoLauncher& estado, IdCampo campo);
// A chosen or dropped path into a field, committed.
void definir_campo(EstadoLauncher& estado, IdCampo campo, const fs::path& caminho);
ResultadoAcao jogar(EstadoLauncher& estado);
void salvar(EstadoLauncher& estado);

// The text itself up to `n` characters, else "..." and its last n - 3 characters.
std::string encurtar(std::string_view texto, std::size_t n);
// The language's label of a driver profile, else the profile's own name.
std::string nome_do_perfil(const engine::idiomas::Idioma& idioma, std::string_view nome);

}  // namespace programa::launcher
