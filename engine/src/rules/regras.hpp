#pragma once
// The rules bundle of a game (`Regras`), the interface of the per-tick rule steps (`PassosTick`)
// and the tick itself (`regras::tick`): cycle and game time, the 32-tick rhythm of list
// compaction, census, advice and history, and the rule steps in their fixed order.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/baloes.hpp"
#include "rules/estado/estado.hpp"
#include "rules/feromonios.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/inimigos/tabelas.hpp"
#include "rules/ninho/tabelas.hpp"
#include "rules/quintal/tabelas.hpp"
#include "rules/superficie/tabelas.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::regras {

using estado::EntradaFormiga;
using estado::Estado;

// ---------------------------------------------------------------------------------------------
// The step interface, in six parts; the operations of each are declared in slot order.

class PassosQuintal {
 public:
  virtual void quintal(Estado& estado) = 0;
  virtual void agua(Estado& estado) = 0;

 protected:
  ~PassosQuintal() = default;
};

class PassosInimigos {
 public:
  virtual void formigas_leao(Estado& estado) = 0;
  virtual void aranha(Estado& estado) = 0;
  virtual void lagarta(Estado& estado) = 0;

 protected:
  ~PassosInimigos() = default;
};

class PassosSuperficie {
 public:
  virtual void superficie(Estado& estado) = 0;
  virtual void espalhar_comida(Estado& estado, std::int32_t n, bool avisar) = 0;
  virtual void estrategia(Estado& estado) = 0;
  virtual void lider_vermelha(Estado& estado) = 0;
  // fase: 0 yard, 1 black nest, 2 red nest.
  virtual void atualizar_mapas(Estado& estado, std::uint8_t fase) = 0;

 protected:
  ~PassosSuperficie() = default;
};

class PassosNinho {
 public:
  // colonia: 0 black, any other value red.
  virtual void ninho(Estado& estado, std::uint8_t colonia) = 0;

 protected:
  ~PassosNinho() = default;
};

class PassosAmarela {
 public:
  virtual void amarela(Estado& estado) = 0;
  virtual void movimento_amarela(Estado& estado) = 0;

 protected:
  ~PassosAmarela() = default;
};

class PassosConselhos {
 public:
  virtual void conselhos(Estado& estado) = 0;

 protected:
  ~PassosConselhos() = default;
};

class PassosTick : public PassosQuintal,
                   public PassosInimigos,
                   public PassosSuperficie,
                   public PassosNinho,
                   public PassosAmarela,
                   public PassosConselhos {
 public:
  PassosTick() = default;
  PassosTick(const PassosTick&) = default;
  PassosTick& operator=(const PassosTick&) = default;
  PassosTick(PassosTick&&) = default;
  PassosTick& operator=(PassosTick&&) = default;
  virtual ~PassosTick() = default;
};

// The thirteen rule steps that mods may hook, by hook number; scripts name their hooks
// "antes_<name>" and "depois_<name>".
enum class Gancho : std::uint8_t {
  quintal = 0,
  agua = 1,
  formigas_leao = 2,
  aranha = 3,
  lagarta = 4,
  estrategia = 5,
  superficie = 6,
  ninho_preto = 7,
  ninho_vermelho = 8,
  amarela = 9,
  lider_vermelha = 10,
  movimento_amarela = 11,
  conselhos = 12,
};
inline constexpr std::array<std::string_view, 13> NOMES_GANCHOS{
    "quintal",    "agua",        "formigas_leao",  "aranha",  "lagarta",        "estrategia",
    "superficie", "ninho_preto", "ninho_vermelho", "amarela", "lider_vermelha", "movimento_amarela",
    "conselhos",
};

// ---------------------------------------------------------------------------------------------
// The rules bundle

// The tutorial's wait record: all zero after loading.
struct MarcaLicao {
  std::uint64_t ativa = 0;
  std::uint64_t espera = 0;
  std::int64_t marca = 0;  // a clock deadline or a dig count
  friend bool operator==(const MarcaLicao&, const MarcaLicao&) = default;
};

// The yard delays the yard step's timer pull-back needs, and the yard clock's scale.
struct AtrasosQuintal {
  std::int64_t mac_por_tick = 0;
  std::int32_t gato_atraso = 0;
  std::int32_t gato_atraso_fugiu = 0;
  std::int32_t latido_atraso = 0;
  std::int32_t latido_sorteio = 0;
  std::int32_t passaro_atraso = 0;
  std::int32_t passaro_atraso_saiu = 0;
};

// Every rules table a game reads. Built once per session by `carregar`; read-only during ticks
// except `geracao`, `marca_licao` and `janelas_na_frente`, which the session and the advice step
// write.
class Regras final : public PassosTick {
 public:
  Regras() = default;

  rules::inimigos::TabelasInimigos inimigos_tabelas;
  rules::superficie::TabelasSuperficie superficie_tabelas;
  rules::feromonios::TabelasFeromonio feromonio_tabelas;
  rules::amarela::TabelasAmarela amarela_tabelas;
  rules::quintal::TabelasQuintal quintal_tabelas;
  rules::ninho::TabelasNinho ninho_tabelas;
  // Shared with the live view that the running game attaches to the state.
  std::shared_ptr<const rules::baloes::TabelasBaloes> baloes_tabelas;
  // Absent after loading; the session stores the generation tables here before the game runs.
  std::optional<rules::geracao::TabelasGeracao> geracao;
  MarcaLicao marca_licao;
  // Codes of the windows in front (window id × 256, 16 bits); the main loop replaces it.
  std::vector<std::uint16_t> janelas_na_frente;

  void quintal(Estado& estado) override;
  void agua(Estado& estado) override;
  void formigas_leao(Estado& estado) override;
  void aranha(Estado& estado) override;
  void lagarta(Estado& estado) override;
  void superficie(Estado& estado) override;
  void espalhar_comida(Estado& estado, std::int32_t n, bool avisar) override;
  void estrategia(Estado& estado) override;
  void lider_vermelha(Estado& estado) override;
  void atualizar_mapas(Estado& estado, std::uint8_t fase) override;
  void ninho(Estado& estado, std::uint8_t colonia) override;
  void amarela(Estado& estado) override;
  void movimento_amarela(Estado& estado) override;
  void conselhos(Estado& estado) override;
};

// Loads and checks the tables in their fixed order; the first loader's or validator's message
// comes back unchanged and nothing loaded before it is kept.
Resultado<Regras> carregar(const recursos::Recursos& recursos);

// ---------------------------------------------------------------------------------------------
// The tick and its book-keeping

// One tick of `estado` over the step implementation `passos`.
void tick(PassosTick& passos, Estado& estado);

// Moves the live slots (T not 0) among the first min(max(count, 0), slots) down in order, in
// place; the count drops by the free slots found. Slots behind the new count keep their bytes.
void compactar_lista(std::span<EntradaFormiga> lista, std::int16_t& contagem);

// Writes one sample of the colonies' figures into the history rings and advances them.
void amostrar_historico(Estado& estado);

// The yard step's clocks: the tick clock is the pacing counter when not 0, else GameTime; the
// fine clock is the session clock when set, else the pacing counter when not 0, else GameTime ×
// mac_por_tick.
std::uint32_t relogio_tick(const Estado& estado);
std::uint32_t relogio_fino(const Estado& estado, std::int64_t mac_por_tick);

// The delays above as the yard's rule numbers give them.
AtrasosQuintal atrasos_quintal(const rules::quintal::RegrasDados& regras);

// Pulls CatDelay, DogBarkDelay and BirdDelay back so that a timer restored from an older clock
// never waits longer than its longest delay.
void recuar_temporizadores(Estado& estado, const AtrasosQuintal& atrasos);

}  // namespace engine::rules::regras
