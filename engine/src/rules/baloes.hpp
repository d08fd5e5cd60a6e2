#pragma once
// Speech balloons and the yard animation after each tick: the balloon tables (`baloes.json`),
// who speaks when and with which text, the balloon shown, the in-tick frames of the live view,
// the rain's random draws and the mating-flight swarms.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "rules/estado/estado.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::baloes {

using estado::Estado;

// Speech kinds; the number is the index into the balloon block's per-kind arrays.
enum class TipoFala : std::uint8_t {
  luta_preta = 0,
  luta_vermelha = 1,
  ovo = 2,
  rainha = 3,
  descanso = 4,
  aranha = 5,
};
inline constexpr std::size_t TIPOS_FALA = 6;

// The kind's name as messages spell it ("LutaPreta" ... "Aranha").
std::string_view nome_mensagem(TipoFala tipo);

struct ConfigFala {
  std::uint16_t lista = 0;  // string list (bank object type 4) of the kind's texts
  std::uint32_t espera = 0;
  std::uint16_t sorteio_espera = 0;  // power of two, 2..256
  std::uint16_t chance = 0;          // power of two, 2..256: talk with odds 1 in chance
  friend bool operator==(const ConfigFala&, const ConfigFala&) = default;
};

struct ConfigAranha {
  std::uint32_t espera_troca = 0;
  std::uint16_t sorteio_troca = 0;
  std::int16_t falas_por_modo = 0;
  std::int16_t modo_maximo = 0;
  std::int16_t plano = 0;
  std::int16_t passo = 0;
  friend bool operator==(const ConfigAranha&, const ConfigAranha&) = default;
};

// The kinds present in the file's `falas`, by kind number.
struct FalasBaloes {
  std::array<std::optional<ConfigFala>, TIPOS_FALA> por_tipo{};
  const std::optional<ConfigFala>& operator[](TipoFala t) const {
    return por_tipo[static_cast<std::size_t>(t)];
  }
  friend bool operator==(const FalasBaloes&, const FalasBaloes&) = default;
};

struct TabelasBaloes {
  FalasBaloes falas;
  ConfigAranha aranha;
  std::uint64_t maximo = 0;  // candidates gathered per step, never more than 6
  std::int16_t linhas_acima_minimas = 0;
  std::int16_t meio_da_celula = 0;
  std::array<std::int16_t, 2> deslocamento{};  // + x, - y
  std::uint64_t fonte = 0;
  std::uint8_t cor_tinta = 0;
  std::uint8_t cor_fundo = 0;
  friend bool operator==(const TabelasBaloes&, const TabelasBaloes&) = default;
};

inline constexpr std::string_view ARQUIVO_BALOES = "baloes.json";

// The loaded and checked "baloes.json".
Resultado<TabelasBaloes> carregar_tabelas(const recursos::Recursos& recursos);
// The data file read as TabelasBaloes, unchecked.
Resultado<TabelasBaloes> ler_arquivo(const recursos::Recursos& recursos, std::string_view nome);
Resultado<void> validar_tabelas(const TabelasBaloes& tabelas);
// The file's text read as TabelasBaloes, unchecked (for tests and tools).
Resultado<TabelasBaloes> ler_texto(std::string_view texto);

// The speech texts of each kind, for the edit window.
class Baloes {
 public:
  static Baloes novo(const recursos::Recursos& recursos, const TabelasBaloes& tabelas);
  const std::vector<Bytes>& textos(TipoFala tipo) const {
    return textos_[static_cast<std::size_t>(tipo)];
  }

 private:
  std::array<std::vector<Bytes>, TIPOS_FALA> textos_{};
};

// What the running game hands each animation step; flags are 0 or 1.
struct ContextoAnimacao {
  std::uint16_t som_presente = 0;
  std::uint16_t som = 0;
  std::uint32_t tempo = 0;  // game clock in ms / 55
  std::uint8_t todo_quadro = 0;
  std::uint8_t parado = 0;
  std::uint8_t chuva_e_revoada = 0;
  std::uint8_t chuva_sempre = 0;
  std::uint8_t baloes = 0;
  std::uint8_t baloes_sempre = 0;
  std::uint8_t aranha_na_vista = 0;
};

// Kept by the running game between animation steps.
struct ContadoresAnimacao {
  std::uint32_t chamadas = 0;
  std::uint8_t fase = 0;  // 6 bits
  std::uint8_t alterna_chuva = 0;
  std::uint8_t alterna_baloes = 0;
  friend bool operator==(const ContadoresAnimacao&, const ContadoresAnimacao&) = default;
};

using Deslocamentos = std::array<std::int8_t, 8>;

// The animation step after a tick.
void animar(Estado& estado, const ContextoAnimacao& contexto, ContadoresAnimacao& contadores,
            const TabelasBaloes& tabelas, const Deslocamentos& dx8, const Deslocamentos& dy8);
// One in-tick frame of the attached, active live view; nothing otherwise.
void atualizar_baloes(Estado& estado);
// Scrolls the live view toward the cell and draws a frame when its origin moved.
void rolar_vista_para(Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y);
// Advances the attached, active live view's animation clock by t; nothing otherwise.
void avancar_tempo_vista(Estado& estado, std::uint32_t t);

// The balloon step's parts; each returns its work units.
std::uint32_t falas_dos_falantes(Estado& estado, const TabelasBaloes& tabelas, std::uint32_t tempo);
std::uint32_t fala_da_aranha(Estado& estado, const TabelasBaloes& tabelas, const Deslocamentos& dx8,
                             const Deslocamentos& dy8, std::uint32_t tempo);
void escolher_balao(Estado& estado, const TabelasBaloes& tabelas);
// One speech decision for the kind; with `volta` the text index wraps past `limite` to 0.
void avancar_fala(Estado& estado, const TabelasBaloes& tabelas, TipoFala tipo, std::uint32_t tempo,
                  bool volta, std::int32_t limite);

// The rain's draws (modo is YardMode; nothing above 1), then the swarms.
void animar_chuva(Estado& estado, std::int32_t modo);
void animar_revoada(Estado& estado);

}  // namespace engine::rules::baloes
